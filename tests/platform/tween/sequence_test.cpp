/*
 * Builds sequences from tweens, pauses and callbacks, steps the world's clock and checks where the
 * animated values stand. Entries are placed on the sequence's own timeline, and from then on the
 * sequence drives them. Short helpers make linear tweens on two floats and on the object's local
 * x, so expected values follow directly from the elapsed time. Callbacks append to a shared list,
 * which shows both whether they fired and in what order.
 */
#include "TweenFixture.h"

#include "platform/core/World.h"

#include <string>
#include <vector>

namespace {

class SequenceTest : public TweenTest {
protected:
    // The tween keeps a reference to `v`, so the variable has to live as long as the tween does;
    // the fixture's `a` and `b` do.
    Tween Value(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween Slide(float x, float duration) {
        return Tweens::MoveLocal(*obj, Vector3(x, 0, 0), duration).SetEase(Ease::Linear);
    }
    float x() const { return obj->localPosition().x; }
    float a = 0, b = 0;
    std::vector<std::string> calls;
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTheirTweens) {
    Sequence s = Sequence::Create();
    s.Append(Slide(1, 1))
        .Join(Value(a, 1, 0.5f))
        .Append(Slide(3, 1))
        .Insert(1.5f, Value(b, 1, 0.5f));
    s.AppendInterval(0.5f).AppendCallback([this] { calls.push_back("end of timeline"); });
    s.OnComplete([this] { calls.push_back("complete"); });
    // The slides fill 0 to 1 and 1 to 2, `a` runs beside the first from 0 to 0.5, `b` from 1.5 to
    // 2, and the interval ends at 2.5. Insert does not move the end, since `b` finishes together
    // with the second slide.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Seconds(0.5);
    EXPECT_NEAR(x(), 0.5f, 1e-4);
    EXPECT_NEAR(a, 1, 1e-4);
    EXPECT_FLOAT_EQ(b, 0);
    Seconds(1);
    EXPECT_NEAR(x(), 2, 1e-4); // second slide from 1 to 3, halfway
    EXPECT_NEAR(b, 0, 1e-4);
    Seconds(0.3);
    // At 1.8 s, `b` is 0.3 s into its 0.5 s: 0.6.
    EXPECT_NEAR(b, 0.6f, 1e-4);
    Seconds(0.2);
    EXPECT_NEAR(x(), 3, 1e-4);
    EXPECT_TRUE(calls.empty());
    Seconds(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"end of timeline", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceWhenTheirTimeIsPassed) {
    Sequence s = Sequence::Create();
    s.AppendInterval(1).InsertCallback(0, [this] { calls.push_back("0"); });
    s.InsertCallback(0.35f, [this] { calls.push_back("0.35"); });
    Seconds(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"0"}));
    // Frames are 0.1 s long, so no frame lands on 0.35; the callback fires on the frame that
    // passes it, at 0.4.
    Seconds(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "0.35"}));
    Seconds(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SequenceTest, NestedTweensOnlyRunInsideTheSequence) {
    Tween slide = Slide(1, 1);
    Sequence s = Sequence::Create();
    s.AppendInterval(1).Append(slide);
    // A direct Kill on a nested tween has no effect, not even with completion: x is still 0
    // afterwards.
    slide.Kill(true); // belongs to the sequence now
    Seconds(0.5);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FALSE(Tweens::IsTweening(*obj));
    s.Pause();
    Seconds(1);
    EXPECT_FLOAT_EQ(x(), 0);
    s.Play();
    Seconds(1);
    // Only 1.5 s have counted, as the paused second does not, so the slide that began at 1 s is
    // halfway.
    EXPECT_NEAR(x(), 0.5f, 1e-4);
    Seconds(0.5);
    EXPECT_NEAR(x(), 1, 1e-4);

    Sequence other = Sequence::Create();
    // A tween that already belonged to a sequence is refused, with a logged error and no time
    // added.
    other.Append(slide);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "a sequence can only take"));
    EXPECT_FLOAT_EQ(other.Duration(), 0);
}

TEST_F(SequenceTest, RestartLoopsRewindTheEntries) {
    Sequence s = Sequence::Create();
    s.Append(Slide(1, 1)).Append(Slide(3, 1)).SetLoops(2);
    Seconds(2.5);
    // At 2.5 s the second loop is 0.5 s in. The first slide starts again from 0, not from the 3
    // where the last loop ended.
    EXPECT_NEAR(x(), 0.5f, 1e-4);
    Seconds(1.5);
    EXPECT_NEAR(x(), 3, 1e-4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBack) {
    int completions = 0;
    Sequence s = Sequence::Create();
    s.Append(Slide(1, 1)).Append(Slide(3, 1)).SetLoops(2, LoopType::Yoyo);
    s.OnComplete([&] { ++completions; });
    Seconds(2.5);
    // 0.5 s into the way back is timeline time 1.5, where the second slide is halfway from 1 to 3.
    EXPECT_NEAR(x(), 2, 1e-4);
    Seconds(1);
    EXPECT_NEAR(x(), 0.5f, 1e-4);
    Seconds(0.5);
    EXPECT_NEAR(x(), 0, 1e-4);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, EndlessRelativeTurnKeepsTurning) {
    Sequence s = Sequence::Create();
    s.Append(Tweens::BlendableRotateBy(*obj, Vector3(0, 90, 0), 1).SetEase(Ease::Linear))
        .SetLoops(-1);
    Seconds(2.5);
    // The turn adds up over the loops instead of rewinding: 2.5 * 90 = 225 degrees, and later 4.5
    // * 90 = 405, which is 45.
    EXPECT_LT(Quaternion::Angle(obj->rotation(), Quaternion::Euler(0, 225, 0)), 0.05f);
    Seconds(2);
    EXPECT_LT(Quaternion::Angle(obj->rotation(), Quaternion::Euler(0, 45, 0)), 0.05f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, SingleRelativeTurnStops) {
    Sequence s = Sequence::Create();
    s.Append(Tweens::BlendableRotateBy(*obj, Vector3(0, 0, 120), 1).SetEase(Ease::InOutSine));
    Seconds(3);
    EXPECT_LT(Quaternion::Angle(obj->rotation(), Quaternion::Euler(0, 0, 120)), 0.05f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteJumpsToTheEndFiringWhatWasLeft) {
    Sequence s = Sequence::Create();
    s.Append(Slide(1, 1)).AppendCallback([this] { calls.push_back("cb"); }).Append(Slide(2, 1));
    s.OnComplete([this] { calls.push_back("complete"); });
    Seconds(0.5);
    // Completing early sets the end value of the slide that had not begun, fires the pending
    // callback and only then OnComplete.
    s.Kill(true);
    EXPECT_NEAR(x(), 2, 1e-4);
    EXPECT_EQ(calls, (std::vector<std::string>{"cb", "complete"}));
}

TEST_F(SequenceTest, DestroyedTargetOfAnEntryEndsTheSequenceQuietly) {
    Sequence s = Sequence::Create();
    s.Append(Slide(1, 1)).AppendCallback([this] { calls.push_back("cb"); });
    s.OnComplete([this] { calls.push_back("complete"); });
    Seconds(0.3);
    Destroy(*obj);
    Seconds(1);
    // Losing the target is not a completion, so neither the timeline callback nor OnComplete runs.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
    Sequence s = Sequence::Create();
    // The sequence is killed from inside its own update. The slide after the callback must not
    // start, so x stays 0.
    s.AppendCallback([&] { s.Kill(); }).Append(Slide(1, 1));
    s.OnComplete([this] { calls.push_back("complete"); });
    Seconds(1.5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(calls.empty());
}

} // namespace
