/*
 * Moves the hand along a lemniscate as a run of short linear tweens, one per generated point. Play
 * checks the three references before it starts Move, which dereferences them without checks of its
 * own. The two local-point helpers let the same path drive UI objects and plain ones.
 */
#include "ui/Tutorial_DragToMove.h"

#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/BernoulliLemniscate.h"

namespace Kestrel::UI {

namespace {

// A UI object sits where its rectangle's anchored position puts it, so that
// is its local position on the canvas; any other object uses its transform.
Vector2 LocalPoint(const SceneObject& o) {
    if (const RectTransform* rt = o.GetBehaviour<RectTransform>()) return rt->anchoredPosition;
    const Vector3 p = o.localPosition();
    return {p.x, p.y};
}

Tween MoveLocalPoint(SceneObject& o, Vector2 to, float duration) {
    if (RectTransform* rt = o.GetBehaviour<RectTransform>()) {
        // The tween calls these functions later, so each tests the reference in case the rectangle
        // has gone by then.
        Ref<RectTransform> keep(rt);
        return Tweens::To(
            o, [keep] { return keep ? keep->anchoredPosition : Vector2(); },
            [keep](Vector2 p) {
                if (keep) keep->anchoredPosition = p;
            },
            to, duration);
    }
    return Tweens::MoveLocal(o, Vector3(to.x, to.y, 0), duration);
}

} // namespace

void Tutorial_DragToMove::fields(FieldVisitor& v) {
    v("hand", hand);
    v("leftInfinityCenter", leftInfinityCenter);
    v("rightInfinityCenter", rightInfinityCenter);
    v("moveTime", moveTime);
}

void Tutorial_DragToMove::Play() {
    TutorialItem::Play();
    if (!Requires(hand, "hand") || !Requires(leftInfinityCenter, "leftInfinityCenter") ||
        !Requires(rightInfinityCenter, "rightInfinityCenter"))
        return;
    StartRoutine(Move());
}

void Tutorial_DragToMove::Stop() {
    StopAllRoutines();
    TutorialItem::Stop();
}

Routine Tutorial_DragToMove::Move() {
    // Half the distance between the markers: at x = -100 and x = 100 they give d = 100.
    const float d =
        Vector2::Distance(LocalPoint(*leftInfinityCenter), LocalPoint(*rightInfinityCenter)) / 2;
    const Vector2 centre = LocalPoint(*hand);
    const std::vector<Vector2> points =
        BernoulliLemniscate::GeneratePoint(Vector3(centre.x, centre.y, 0), d);
    // A lap is shared evenly among the points: 60 points and a moveTime of 3 give 0.05 s each.
    const float timePerPoint = moveTime / static_cast<float>(points.size());
    while (object().activeInHierarchy()) {
        for (const Vector2& p : points) {
            MoveLocalPoint(*hand, p, timePerPoint).SetEase(Ease::Linear);
            // Waits as long as the tween lasts, so each move starts where the last one ended.
            co_await Wait(timePerPoint);
        }
        // Yields once per lap even if the list is empty, when the loop above would not wait at
        // all.
        co_await NextFrame();
    }
}

} // namespace Kestrel::UI
