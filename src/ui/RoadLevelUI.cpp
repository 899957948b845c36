/*
 * Draws one cell of the level road from values handed to it. Set switches the cell's parts by
 * state and keeps the number and state for later queries, while SetPath spreads the dots towards
 * the next cell. A cell may be given another level at any time, so each call sets every part anew,
 * on or off.
 */
#include "ui/RoadLevelUI.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Kestrel::UI {

void RoadLevelUI::fields(FieldVisitor& v) {
    v("button", button);
    v("face", face);
    v("numberText", numberText);
    v("stars", stars);
    v("bossBadge", bossBadge);
    v("lockIcon", lockIcon);
    v("currentRing", currentRing);
    v("dots", dots);
    v("doneColor", doneColor);
    v("currentColor", currentColor);
    v("lockedColor", lockedColor);
}

void RoadLevelUI::Set(int number, State state, int bestStars, bool boss) {
    number_ = number;
    state_ = state;
    if (Text* t = numberText.get()) t->SetText(std::to_string(number));
    if (Image* f = face.get())
        f->color = state == State::Done      ? doneColor
                   : state == State::Current ? currentColor
                                             : lockedColor;
    if (StarsUI* row = stars.get()) {
        row->object().SetActive(state == State::Done);
        row->SetCount(bestStars);
    }
    if (SceneObject* b = bossBadge.get()) b->SetActive(boss);
    if (SceneObject* l = lockIcon.get()) l->SetActive(state == State::Locked);
    if (SceneObject* r = currentRing.get()) r->SetActive(state == State::Current);
    // A locked level's button is made unpressable here, ahead of the check in OpenLevel.
    if (Button* b = button.get()) b->interactable = state != State::Locked;
}

void RoadLevelUI::SetPath(Vector2 toNext, bool show) {
    // The dots share the gap between the two faces (half the cell's width each).
    RectTransform* own = object().GetBehaviour<RectTransform>();
    const float radius = own ? own->sizeDelta.x / 2 : 0;
    const float length = std::hypot(toNext.x, toNext.y);
    // Two cells at the same place have no direction; the zero vector avoids dividing by zero.
    const Vector2 along = length > 0 ? toNext * (1 / length) : Vector2{};
    const float gap = std::max(length - 2 * radius, 0.0f);
    const float n = float(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        RectTransform* dot = dots[i].get();
        if (!dot) continue;
        dot->object().SetActive(show);
        // A cell 90 wide with the next one 210 away leaves a gap of 120, so three dots stand 75,
        // 105 and 135 from the centre. Empty entries are skipped but still counted in n, which
        // leaves their place free.
        dot->anchoredPosition = along * (radius + gap * (float(i) + 1) / (n + 1));
    }
}

} // namespace Kestrel::UI
