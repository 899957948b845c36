/*
 * Builds each cycle of the hint as a chain of coroutines and repeats it at a fixed period. Cycle
 * links a scale-down, three pivot moves and a scale-up, each driving the hand through a small
 * callback.
 */
#include "ui/Tutorial_HoldToMove.h"

#include "kit/CoroutineTemplate.h"
#include "platform/core/SceneObject.h"

#include <memory>

namespace Kestrel::UI {

using namespace CoroutineTemplate;

void Tutorial_HoldToMove::fields(FieldVisitor& v) {
    v("hand", hand);
    v("moveTime", moveTime);
    v("pressTime", pressTime);
    v("interval", interval);
}

void Tutorial_HoldToMove::Play() {
    TutorialItem::Play();
    if (!Requires(hand, "hand")) return;
    // With the defaults the period is 2 + 0.5 + 0.5 = 3 s; the chain takes 2.5 s of it, so one
    // cycle ends before the next begins.
    RepeatCoroutine(*this, 2 * moveTime + 2 * pressTime + interval, [this](int) { Cycle(); });
}

// Press, sway right, left, back to the middle, release: each step starts when
// the one before has ended.
void Tutorial_HoldToMove::Cycle() {
    if (!hand) return;
    const Vector3 pressed(0.8f, 0.8f, 0.8f);
    const auto eased =
        std::make_shared<Settings>(false, 0.0f, false, false, 0.0f, EaseInOutCurve());
    auto pivot = [this](float x) { SetPivotX(x); };
    auto scale = [this](Vector3 s) {
        if (hand) hand->object().SetLocalScale(s);
    };
    ScaleTo(*this, true, hand->object(), pressed, pressTime)
        ->Then(LerpCoroutine(*this, false, moveTime * 0.5f, 0.5f, 0.0f, pivot, {}, eased))
        ->Then(LerpCoroutine(*this, false, moveTime, 0.0f, 1.0f, pivot, {}, eased))
        ->Then(LerpCoroutine(*this, false, moveTime * 0.5f, 1.0f, 0.5f, pivot, {}, eased))
        ->Then(LerpCoroutine(*this, false, pressTime, pressed, Vector3::one(), scale));
}

// With the position fixed, a pivot of 0 puts the picture to its right and 1 to its left.
void Tutorial_HoldToMove::SetPivotX(float x) {
    if (hand) hand->pivot = Vector2(x, 0.5f);
}

} // namespace Kestrel::UI
