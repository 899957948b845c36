/*
 * Checks single tweens on plain values: timing, delays, loop types, pausing, killing and
 * completion. The fixture's tween reads and writes a float through two callbacks and is tied to
 * the scene object, so it can be controlled by its handle or through that object. A test starts a
 * tween, steps whole frames and compares the float with the value expected at that time, while a
 * counter shows how often completion fired. Later tests cover callbacks that change tweens during
 * an update, and handles that outlive the tween or its world.
 */
#include "TweenFixture.h"

namespace {

// A float tween on `value` with a target object for per-target controls.
class ValueTweenTest : public TweenTest {
protected:
    // The callbacks use the fixture's members through `this`, so the tween may run over several
    // steps after this function returns. The linear ease makes tenths of the duration easy to read
    // off.
    Tween Start(float end, float duration) {
        return Tweens::To(
                   *obj, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0;
    int completions = 0;
};

TEST_F(ValueTweenTest, RunsInGameTimeAndCompletesOnceAtTheEnd) {
    Tween t = Start(10, 1).OnComplete([this] { ++completions; });
    Seconds(0.5);
    EXPECT_NEAR(value, 5, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    Seconds(1);
    // Complete and Kill on a tween that has ended do nothing, so completion is not counted twice.
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweenTest, FollowsTimeScale) {
    Start(10, 1);
    w->clock().timeScale = 0.5f;
    Seconds(1);
    // At half speed one stepped second advances the tween by only 0.5 s.
    EXPECT_NEAR(value, 5, 1e-4);
}

TEST_F(ValueTweenTest, DefaultEaseIsOutQuad) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1);
    Seconds(0.5);
    // OutQuad at half time is 1 - 0.5^2 = 0.75; a linear tween would be at 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4);
}

TEST_F(ValueTweenTest, StartsFromTheValueAtTheEndOfTheDelay) {
    Start(10, 1).SetDelay(0.5f);
    Seconds(0.3);
    value = 4; // changed during the delay: the tween starts from here
    EXPECT_FLOAT_EQ(value, 4);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(value, 4);
    Seconds(0.5);
    // Read at the end of the delay, the start is 4, so halfway to 10 is 7. A start of 0 taken when
    // the tween was made would give 5.
    EXPECT_NEAR(value, 7, 1e-4);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(ValueTweenTest, YoyoLoopsCountEachLeg) {
    Start(10, 1).SetLoops(2, LoopType::Yoyo).OnComplete([this] { ++completions; });
    Seconds(1);
    EXPECT_NEAR(value, 10, 1e-4);
    Seconds(0.3);
    // Two loops mean one leg out and one back, 2 s in total; 0.3 s into the second leg is 10 - 3 =
    // 7.
    EXPECT_NEAR(value, 7, 1e-4);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweenTest, YoyoPlaysTheEaseBackwards) {
    Start(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Seconds(1.5);
    // The curve is run in reverse. Easing afresh from 1 to 0 would give 0.75 here instead.
    EXPECT_NEAR(value, 0.25f, 1e-4); // InQuad(0.5) on the way back
}

TEST_F(ValueTweenTest, EndlessYoyoKeepsSwingingAfterManyLegs) {
    Tween t = Start(1, 0.5f).SetLoops(999999, LoopType::Yoyo);
    Seconds(100.2); // leg 200 runs forward again
    // 100.2 s is 200 legs of 0.5 s with 0.2 s left over. An even number of finished legs means the
    // tween goes forward, so the value is 0.2 / 0.5 = 0.4. The wider tolerance allows for rounding
    // over a thousand frames.
    EXPECT_NEAR(value, 0.4f, 1e-3);
    Seconds(0.5);
    EXPECT_NEAR(value, 0.6f, 1e-3); // on the way back
    Seconds(0.3);
    EXPECT_NEAR(value, 0, 1e-3);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(ValueTweenTest, RestartLoopsJumpBackToTheStart) {
    Start(10, 1).SetLoops(3, LoopType::Restart);
    Seconds(1.5);
    // The second loop starts from 0 again and is halfway.
    EXPECT_NEAR(value, 5, 1e-4);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(ValueTweenTest, IncrementalLoopsAddTheChangeEachLoop) {
    value = 2;
    Start(5, 1).SetLoops(3, LoopType::Incremental);
    Seconds(1.5);
    EXPECT_NEAR(value, 6.5f, 1e-4); // 5 + half of the change 3
    Seconds(1.5);
    // Three loops of 3 on top of the start: 2 + 3 * 3 = 11.
    EXPECT_FLOAT_EQ(value, 11);
}

TEST_F(ValueTweenTest, RelativeEndCountsFromTheStart) {
    value = 3;
    Start(2, 1).SetRelative();
    Seconds(1);
    // The given end of 2 is a distance here: 3 + 2 = 5.
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(ValueTweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Start(10, 1);
    Seconds(0.3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Seconds(1);
    EXPECT_NEAR(value, 3, 1e-4);
    t.Play();
    Seconds(0.2);
    // Only 0.3 s and 0.2 s have counted; the paused second is not caught up.
    EXPECT_NEAR(value, 5, 1e-4);
}

TEST_F(ValueTweenTest, KillLeavesTheValueAndFiresNothing) {
    Tween t = Start(10, 1).OnComplete([this] { ++completions; });
    Seconds(0.4);
    t.Kill();
    Seconds(1);
    EXPECT_NEAR(value, 4, 1e-4);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, KillWithCompleteSetsTheEndAndFires) {
    Tween t = Start(10, 1).OnComplete([this] { ++completions; });
    Seconds(0.4);
    t.Kill(true);
    // Kill(true) writes the end value before ending, where a plain Kill would leave 4.
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    Seconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweenTest, CompletingAnEndlessYoyoEndsAtTheFarEnd) {
    Tween t = Start(10, 1).SetLoops(-1, LoopType::Yoyo);
    Seconds(1.5); // on the way back
    t.Complete();
    // An endless tween has no last leg to finish, so Complete goes to the given end even while the
    // value is heading back to 0.
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, PerTargetControls) {
    SceneObject* other = w->CreateObject("other");
    float otherValue = 0;
    Tweens::To(
        *other, [&] { return otherValue; }, [&](float v) { otherValue = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear);
    Start(10, 1).OnComplete([this] { ++completions; });
    EXPECT_TRUE(Tweens::IsTweening(*obj));

    Seconds(0.2);
    // The count returned covers tweens on this object only; the one on `other` keeps running and
    // is at 4 after 0.4 s.
    EXPECT_EQ(Tweens::Pause(*obj), 1);
    Seconds(0.2);
    EXPECT_NEAR(value, 2, 1e-4);
    EXPECT_NEAR(otherValue, 4, 1e-4);
    EXPECT_EQ(Tweens::Play(*obj), 1);
    Seconds(0.2);
    EXPECT_NEAR(value, 4, 1e-4);

    EXPECT_EQ(Tweens::Kill(*obj, true), 1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(*obj));
    EXPECT_TRUE(Tweens::IsTweening(*other));
    EXPECT_EQ(Tweens::Kill(*other), 1);
    Seconds(0.2);
    // Killed at 0.6 s without completion, it stays at 6 through the last 0.2 s.
    EXPECT_NEAR(otherValue, 6, 1e-4);
}

TEST_F(ValueTweenTest, DestroyedTargetEndsQuietly) {
    Tween t = Start(10, 1).OnComplete([this] { ++completions; });
    Seconds(0.2);
    Destroy(*obj);
    Seconds(0.1); // the destroy happens at the end of this frame
    float left = value;
    Seconds(1);
    EXPECT_FLOAT_EQ(value, left);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    // Asking for completion after the target is gone must not bring the callback back.
    t.Kill(true);
    EXPECT_EQ(completions, 0);
}

TEST_F(ValueTweenTest, CallbacksMayKillAndStartTweens) {
    float second = 0;
    Tween other = Start(10, 5);
    Tween chained;
    // This callback runs while the system is updating its tweens. It kills another tween, then
    // whatever is left on the object, including the one now completing, and adds a new tween. The
    // new one has no target, so killing by object does not reach it. Its own callback asks for its
    // completion again, which must not start a second round.
    Start(1, 0.5f).OnComplete([&] {
        other.Kill();
        Tweens::Kill(*obj);
        chained = Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { chained.Kill(true); });
    });
    Seconds(0.5);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(second, 0); // starts moving on the next frame
    Seconds(0.5);
    EXPECT_FLOAT_EQ(second, 1);
    EXPECT_FALSE(chained.IsActive());
}

TEST_F(ValueTweenTest, TweenMadeDuringAFrameStartsMovingOnTheNext) {
    struct Starter : Behaviour {
        float* value = nullptr;
        void OnStart() override {
            Tweens::To([this] { return *value; }, [this](float v) { *value = v; }, 1.0f, 1.0f)
                .SetEase(Ease::Linear);
        }
    };
    // The pointer is set before the first step, so the tween's callbacks have a float to read and
    // write.
    obj->AddBehaviour<Starter>()->value = &value;
    Seconds(0.1);
    EXPECT_FLOAT_EQ(value, 0);
    Seconds(0.5);
    // Exactly 0.5 s have counted: the frame in which OnStart made the tween did not advance it, or
    // the value would be 0.6.
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(ValueTweenTest, EmptyHandleAndZeroDurationAreHarmless) {
    Tween none;
    // A default handle refers to no tween, yet its setters can still be chained and the callback
    // is dropped. The count of 1 at the end comes from the zero-length tween alone.
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([this] { ++completions; });
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    Start(7, 0).OnComplete([this] { ++completions; });
    // With no duration to divide by, the tween goes straight to its end on the first frame.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweenTest, GenericFormsForVectorsAndColours) {
    Vector2 v2;
    Vector3 v3;
    Color c = Color::black();
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(2, 4, 6), 1)
        .SetEase(Ease::Linear);
    Tweens::To(
        *obj, [&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(v2.y, 2, 1e-4);
    ExpectNear(v3, Vector3(1, 2, 3));
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.g, 0.25f, 1e-4);
    // Alpha is blended like the other channels, from black's 1 down to 0.
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST(TweenWorldTest, HandlesOutliveTheirWorld) {
    Tween t;
    // Declared outside the inner scope because the callbacks refer to it and the handle is used
    // after the world is gone.
    float value = 0;
    {
        TestWorld w;
        TweenSystem::Ensure(w.world());
        t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        w.Step(3);
    }
    EXPECT_FALSE(t.IsActive());
    float left = value;
    // With its world gone the handle finds no tween, so the value stays where the three steps left
    // it.
    t.Complete();
    EXPECT_FLOAT_EQ(value, left);
}

} // namespace
