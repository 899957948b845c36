/*
 * Queues the cards that suit a level when it loads and shows them one at a time from OnUpdate. The
 * queue waits for a press, which is latched in `pressed_` until Clear, so one press releases every
 * queued card. Clear resets queue, card, timer and press together, both on load and when the level
 * is left.
 */
#include "ui/GateTutorialUI.h"

#include "archery/ArrowGate.h"
#include "flow/GameC.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"

namespace Kestrel::UI {

void GateTutorialUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("fireCard", fireCard);
    v("fireLevel", fireLevel);
    v("iceCard", iceCard);
    v("iceLevel", iceLevel);
    v("showTime", showTime);
}

void GateTutorialUI::Init() {
    BaseUIBehaviour::Init();
    for (SceneObject* card : {fireCard.get(), iceCard.get()})
        if (card) card->SetActive(false);
    if (GameC* game = GameC::Instance()) {
        game->OnLevelLoaded.Add([this](int n) { OnLevelLoaded(n); }, this);
        game->OnLevelStartLoading.Add([this](int) { Clear(); }, this);
        game->OnLevelEnd.Add([this](bool) { Clear(); }, this);
    }
}

bool GateTutorialUI::LevelHas(ArrowKind kind) const {
    for (const ArrowGate* gate : world().components().All<ArrowGate>())
        if (gate->Effect().kind == kind) return true;
    return false;
}

void GateTutorialUI::OnLevelLoaded(int level) {
    // Comes before the queue is filled, and also drops a press made while the level was loading.
    Clear();
    if (level == fireLevel && fireCard && LevelHas(ArrowKind::Fire)) queue_.push_back(fireCard);
    if (level == iceLevel && iceCard && LevelHas(ArrowKind::Ice)) queue_.push_back(iceCard);
}

void GateTutorialUI::Clear() {
    queue_.clear();
    if (SceneObject* card = shown_.get()) card->SetActive(false);
    shown_ = nullptr;
    left_ = 0;
    pressed_ = false;
}

void GateTutorialUI::OnUpdate() {
    if (Input::state().pointerDown()) pressed_ = true;
    if (SceneObject* card = shown_.get()) {
        left_ -= Time::deltaTime();
        // The small slack ends the card on time when float steps leave a tiny remainder.
        if (left_ > 1e-4f) return;
        card->SetActive(false);
        shown_ = nullptr;
    }
    // Reached in the same update that ended a card, so the ice card replaces the fire card without
    // a gap.
    if (!pressed_ || queue_.empty()) return;
    shown_ = queue_.front();
    queue_.erase(queue_.begin());
    if (SceneObject* card = shown_.get()) card->SetActive(true);
    left_ = showTime;
}

} // namespace Kestrel::UI
