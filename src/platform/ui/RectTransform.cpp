/*
 * Computes where a UI rectangle lies on screen by resolving its ancestors first: screenRect asks
 * parentRect, which asks the parent's screenRect, until a canvas, a safe area or a parent without
 * a rectangle ends the chain. Results are not stored, so a change to an ancestor shows in the next
 * call. The offset methods are another view of anchoredPosition and sizeDelta and hold no state of
 * their own.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Canvas* RectTransform::canvas() const {
    return object().GetBehaviourInParent<Canvas>(true);
}

float RectTransform::scaleFactor() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

UiRect RectTransform::Layout(const UiRect& parent, float scale, Vector2 aMin, Vector2 aMax,
                             Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta,
                             Vector2 localScale) {
    const Vector2 lo(parent.x + aMin.x * parent.width, parent.y + aMin.y * parent.height);
    const Vector2 hi(parent.x + aMax.x * parent.width, parent.y + aMax.y * parent.height);
    // The anchor span is already in pixels, so only sizeDelta takes the canvas scale. In a parent
    // 200 wide with centred anchors and pivot, sizeDelta 100 at scale 2 gives width 200 and x 0; a
    // local scale of 0.5 gives width 100 and x 50.
    const Vector2 size((hi.x - lo.x + sizeDelta.x * scale) * localScale.x,
                       (hi.y - lo.y + sizeDelta.y * scale) * localScale.y);
    // The pivot sits at the anchored position; the rectangle hangs off it.
    const Vector2 at(lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x * scale,
                     lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y * scale);
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::parentRect() const {
    // Only the direct parent counts; if it has no rectangle, the whole screen is used.
    if (SceneObject* p = object().parent())
        if (RectTransform* rt = p->GetBehaviour<RectTransform>()) return rt->screenRect();
    return UiScreenOf(world()).rect();
}

UiRect RectTransform::screenRect() const {
    const SceneObject& o = object();
    // On a canvas or safe-area object, the anchors, size and local scale stored here are ignored.
    if (o.GetBehaviour<Canvas>()) return UiScreenOf(world()).rect();
    if (o.GetBehaviour<SafeArea>()) return UiScreenOf(world()).safeRect();
    const Vector3 s = o.localScale();
    return Layout(parentRect(), scaleFactor(), anchorMin, anchorMax, pivot, anchoredPosition,
                  sizeDelta, {s.x, s.y});
}

void RectTransform::fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    Vector2 change = offset - offsetMin();
    sizeDelta = sizeDelta - change;
    // The pivot moves by its share of the change, so the upper corner stays. With position 10,
    // sizeDelta 100 and pivot 0.5 the offsets are -40 and 60; setting the lower to -20 gives size
    // 80 and position 20, and the upper is still 60.
    anchoredPosition = anchoredPosition + Vector2::Scale(change, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 change = offset - offsetMax();
    sizeDelta = sizeDelta + change;
    anchoredPosition = anchoredPosition + Vector2::Scale(change, pivot);
}
