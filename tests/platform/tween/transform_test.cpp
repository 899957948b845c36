/*
 * Moves, jumps, turns and scales one scene object and compares its transform with values worked
 * out by hand for the time stepped. Most tests use a linear ease, so the fraction of the duration
 * gone is the fraction of the way. Rotations are compared by the angle between quaternions,
 * because different Euler angles can stand for the same rotation. The last tests control tweens
 * through their object and check what stays behind when they are paused, killed or lose it.
 */
#include "TweenFixture.h"

#include "platform/core/World.h"

namespace {

// Degrees between the object's world rotation and Euler angles `euler`.
float AngleTo(const SceneObject& o, Vector3 euler) {
    return Quaternion::Angle(o.rotation(), Quaternion::Euler(euler));
}

TEST_F(TweenTest, MoveWorldAndLocal) {
    SceneObject* parent = w->CreateObject("parent");
    parent->SetPosition(Vector3(10, 0, 0));
    obj->SetParent(parent, false);
    Tweens::Move(*obj, Vector3(0, 2, 0), 1).SetEase(Ease::Linear);
    Seconds(0.5);
    // Passing false kept the local position at zero, so the object began at its parent's (10, 0,
    // 0), and halfway to x = 0 is 5.
    ExpectNear(obj->position(), Vector3(5, 1, 0));
    Seconds(0.5);
    ExpectNear(obj->position(), Vector3(0, 2, 0));

    Tweens::MoveLocal(*obj, Vector3(0, 0, 4), 1).SetEase(Ease::Linear);
    Seconds(1);
    ExpectNear(obj->localPosition(), Vector3(0, 0, 4));
    // The end is relative to the parent at x = 10, hence world x = 10 for local x = 0.
    ExpectNear(obj->position(), Vector3(10, 0, 4));
}

TEST_F(TweenTest, JumpRisesByItsPowerAboveTheStraightPathAtMidTime) {
    obj->SetPosition(Vector3(0, 2, 0));
    bool landed = false;
    Tweens::Jump(*obj, Vector3(10, 4, 0), 6, 1, 1).SetEase(Ease::Linear).OnComplete([&] {
        landed = true;
    });
    Seconds(0.2);
    // The straight path is at 2 + 0.2 * 2 = 2.4 and the arc adds 4 * power * t * (1 - t) = 3.84,
    // so y is 6.24. At t = 0.5 the arc adds the full 6.
    ExpectNear(obj->position(), Vector3(2, 2.4f + 4 * 6 * 0.2f * 0.8f, 0));
    Seconds(0.3);
    ExpectNear(obj->position(), Vector3(5, 3 + 6, 0));
    EXPECT_FALSE(landed);
    Seconds(0.5);
    ExpectNear(obj->position(), Vector3(10, 4, 0));
    EXPECT_TRUE(landed);
}

TEST_F(TweenTest, SeveralJumpsHopOnEachStretch) {
    Tweens::Jump(*obj, Vector3(8, 0, 0), 1, 2, 1).SetEase(Ease::Linear);
    Seconds(0.2);
    // Two hops share one second, so 0.2 s is 0.4 of the first hop: 4 * 0.4 * 0.6 = 0.96. At 0.7 s
    // the second hop is at the same point, with x at 8 * 0.7 = 5.6.
    EXPECT_NEAR(obj->position().y, 4 * 0.4f * 0.6f, 1e-3);
    Seconds(0.3);
    ExpectNear(obj->position(), Vector3(4, 0, 0)); // between the hops
    Seconds(0.2);
    ExpectNear(obj->position(), Vector3(5.6f, 4 * 0.4f * 0.6f, 0));
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    obj->SetEulerAngles(Vector3(0, 350, 0));
    Tweens::Rotate(*obj, Vector3(0, 10, 0), 1).SetEase(Ease::Linear);
    Seconds(0.2);
    // From 350 to 10 is 20 degrees through zero, not 340 back; a fifth of it gives 354.
    EXPECT_LT(AngleTo(*obj, Vector3(0, 354, 0)), 0.05f);
    Seconds(0.3);
    EXPECT_LT(AngleTo(*obj, Vector3(0, 0, 0)), 0.05f);
    Seconds(0.5);
    EXPECT_LT(AngleTo(*obj, Vector3(0, 10, 0)), 0.05f);
}

TEST_F(TweenTest, RotateUsesTheDefaultEase) {
    Tweens::Rotate(*obj, Vector3(0, 40, 0), 1.2f);
    Seconds(0.6);
    EXPECT_LT(AngleTo(*obj, Vector3(0, 30, 0)), 0.05f); // OutQuad(0.5) = 0.75
}

TEST_F(TweenTest, RotateBeyond360InterpolatesTheAngles) {
    Tweens::Rotate(*obj, Vector3(0, 720, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Seconds(0.3);
    // 720 degrees is the same rotation as none, so a blend between the two rotations would not
    // move at all. Interpolating the angles gives 0.3 * 720 = 216, then 0.7 * 720 = 504, two full
    // turns in the end.
    EXPECT_LT(AngleTo(*obj, Vector3(0, 216, 0)), 0.05f);
    Seconds(0.4);
    EXPECT_LT(AngleTo(*obj, Vector3(0, 504, 0)), 0.05f);
}

TEST_F(TweenTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
    obj->SetEulerAngles(Vector3(0, 0, 90)); // local y now points along world -x
    Tweens::Rotate(*obj, Vector3(0, 90, 0), 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Seconds(1);
    // The starting rotation stands on the left and the added turn on the right, which applies the
    // turn in the object's own axes. Swapping them would turn it about the world's y.
    Quaternion expected = Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0);
    EXPECT_LT(Quaternion::Angle(obj->rotation(), expected), 0.05f);
}

TEST_F(TweenTest, BlendableRotationsAddUp) {
    Tweens::BlendableRotateBy(*obj, Vector3(0, 90, 0), 1).SetEase(Ease::Linear);
    Tweens::BlendableRotateBy(*obj, Vector3(0, 180, 0), 2).SetEase(Ease::Linear);
    Seconds(0.5);
    // After 0.5 s the first has added half of 90 and the second a quarter of 180. Both act on the
    // same object without either overwriting the other.
    EXPECT_LT(AngleTo(*obj, Vector3(0, 45 + 45, 0)), 0.05f);
    Seconds(1.5);
    EXPECT_LT(AngleTo(*obj, Vector3(0, 270, 0)), 0.05f);
}

TEST_F(TweenTest, ScaleWithOutElasticOvershootsAndSettles) {
    obj->SetLocalScale(Vector3::zero());
    Tweens::Scale(*obj, 1, 1).SetEase(Ease::OutElastic);
    float most = 0;
    for (int i = 0; i < 10; ++i) {
        Seconds(0.1);
        // The overshoot happens somewhere along the way, so the largest scale over the frames is
        // kept.
        most = std::max(most, obj->localScale().x);
    }
    EXPECT_GT(most, 1.05f);
    // The tight tolerance demands the end value itself on the last frame, not merely a point near
    // it on the curve.
    ExpectNear(obj->localScale(), Vector3::one(), 1e-6f);
}

TEST_F(TweenTest, KillingAnObjectsTweensLeavesItsTransform) {
    Tween grow = Tweens::Scale(*obj, Vector3(3, 3, 3), 1).SetEase(Ease::Linear);
    Tweens::Move(*obj, Vector3(10, 0, 0), 1).SetEase(Ease::Linear);
    Seconds(0.5);
    // The returned count covers both tweens on the object; each stops at its halfway value,
    // without jumping to its end.
    EXPECT_EQ(Tweens::Kill(*obj), 2);
    Seconds(0.5);
    ExpectNear(obj->localScale(), Vector3(2, 2, 2));
    ExpectNear(obj->position(), Vector3(5, 0, 0));
    EXPECT_FALSE(grow.IsActive());
}

TEST_F(TweenTest, MovingGateSwingsPausesAndStopsForGood) {
    obj->SetLocalPosition(Vector3(1, 0, 2));
    Tweens::MoveLocal(*obj, Vector3(0, 3, 0), 1)
        .SetEase(Ease::InOutSine)
        .SetLoops(999999, LoopType::Yoyo);
    Seconds(1);
    ExpectNear(obj->localPosition(), Vector3(0, 3, 0));
    Seconds(0.5);
    // Halfway through the second leg; InOutSine is 0.5 at mid time, so this is the midpoint of the
    // two positions.
    ExpectNear(obj->localPosition(), Vector3(0.5f, 1.5f, 1));
    Tweens::Pause(*obj);
    Seconds(0.3);
    ExpectNear(obj->localPosition(), Vector3(0.5f, 1.5f, 1));
    Tweens::Play(*obj);
    Seconds(0.5);
    // The 0.3 s pause did not count, so this half second finishes the leg exactly at the starting
    // position.
    ExpectNear(obj->localPosition(), Vector3(1, 0, 2));
    Tweens::Kill(*obj);
    Seconds(0.5);
    ExpectNear(obj->localPosition(), Vector3(1, 0, 2));
    EXPECT_FALSE(Tweens::IsTweening(*obj));
}

TEST_F(TweenTest, DestroyedObjectEndsItsTransformTweensQuietly) {
    int completions = 0;
    Tweens::Jump(*obj, Vector3(5, 0, 0), 6, 1, 1).OnComplete([&] { ++completions; });
    Seconds(0.3);
    Destroy(*obj);
    Seconds(1);
    EXPECT_EQ(completions, 0);
    // The system drops the tween as well; it does not keep an entry for a destroyed object.
    EXPECT_EQ(w->GetSystem<TweenSystem>()->ActiveCount(), 0);
}

} // namespace
