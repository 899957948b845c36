/*
 * Works out how many pixels a canvas unit covers and what canvas groups do to the objects below
 * them. The member scaleFactor passes the world's screen size and the canvas's settings to the
 * static ScaleFactor. The two group functions walk up the parents afresh on each call, so a
 * changed group or parent counts from the next call.
 */
#include "platform/ui/Canvas.h"
#include "platform/core/PortableMath.h"

#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>

UiRect UiScreen::safeRect() const {
    // Insets wider than the screen leave an empty rectangle, never a negative size.
    const float w = std::max(0.0f, float(width) - safeLeft - safeRight);
    const float h = std::max(0.0f, float(height) - safeTop - safeBottom);
    return {safeLeft, safeBottom, w, h};
}

float Canvas::ScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // Sizes of zero or less would break the divisions and logarithms below.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float t = Mathf::Clamp01(match);
    const float w = screen.x / reference.x, h = screen.y / reference.y;
    // Matching one side is its plain ratio; between, the blend of the logarithms.
    if (t == 0) return w;
    if (t == 1) return h;
    // With w = 2, h = 0.5 and match 0.5 the logarithms cancel and the scale is 1; a plain average
    // would give 1.25.
    const float logW = PortableMath::Log(w), logH = PortableMath::Log(h);
    return PortableMath::Exp(logW + (logH - logW) * t);
}

UiScreen Canvas::screen() const {
    return UiScreenOf(world());
}

float Canvas::scaleFactor() const {
    const UiScreen s = screen();
    return ScaleFactor({float(s.width), float(s.height)}, referenceResolution, matchWidthOrHeight);
}

void Canvas::fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
}

void CanvasGroup::fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
}

float GroupAlpha(const SceneObject& object) {
    float a = 1;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetBehaviours<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetBehaviours<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}
