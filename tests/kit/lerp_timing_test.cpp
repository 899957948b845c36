/*
 * Checks exactly when an interpolation calls its action and its end callback, frame by frame. The
 * fixture steps a world at 1/60 s per frame and logs calls into one list with their frame numbers,
 * so order, count and timing can be compared together. The tests vary one aspect at a time, such
 * as ping-pong, repeat, delay, zero duration or stopping, and some call LerpCoroutine directly to
 * use its typed or chained forms.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using CoroutineTemplate::Settings;

struct Host : Behaviour {};

struct Call {
    int64_t frame;
    float value; // NaN marks onEnd
    // NaN is the only float value that differs from itself, so this needs no separate flag.
    bool end() const { return value != value; }
};

// Runs interpolations at 60 frames per second and records every action call
// and every onEnd with the frame it happened in.
class LerpTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Step(1);
        host = w->CreateObject("host")->AddBehaviour<Host>();
        // Taken after the host is created and before any routine starts, so expected frames can be
        // written as start plus an offset.
        start = frame();
    }
    int64_t frame() { return w->clock().frameCount; }
    // Both callbacks append to the same list, which keeps the end marker in its true place among
    // the values. They capture the fixture, which must outlive the routine.
    std::shared_ptr<CoroutineItem> Lerp(float time, std::shared_ptr<Settings> settings = {}) {
        return CoroutineTemplate::LerpCoroutine(
            *host, time,
            [this](float k) {
                calls.push_back({frame(), k});
            },
            [this] {
                calls.push_back({frame(), NAN});
            },
            std::move(settings));
    }
    std::vector<Call> Ends() const {
        std::vector<Call> out;
        for (auto& c : calls)
            if (c.end()) out.push_back(c);
        return out;
    }

    TestWorld w{1, 1.0 / 60.0};
    Host* host = nullptr;
    int64_t start = 0;
    std::vector<Call> calls;
};

TEST_F(LerpTimingTest, DefaultRunsFrameByFrameToExactlyOneThenEnds) {
    auto item = Lerp(1.0f);
    ASSERT_EQ(calls.size(), 1u) << "the first call happens inside the start";
    w.Step(60);
    // Sixty-one values, from 0/60 to 60/60, plus one end marker.
    ASSERT_EQ(calls.size(), 62u);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(calls[i].frame, start + i);
        EXPECT_NEAR(calls[i].value, i / 60.0f, 1e-5) << i;
    }
    EXPECT_EQ(calls[60].frame, start + 60);
    // Compared exactly: the last value is 1 itself, not the sum of sixty rounded frame times.
    EXPECT_EQ(calls[60].value, 1.0f);
    EXPECT_TRUE(calls[61].end());
    EXPECT_EQ(calls[61].frame, start + 60);
    EXPECT_TRUE(item->Coroutine().running()) << "the pause of 0 ends in a later frame";
    w.Step(1);
    EXPECT_TRUE(item->Coroutine().finished());
    EXPECT_EQ(calls.size(), 62u);
}

TEST_F(LerpTimingTest, PingPongGoesUpAndBackWithOneDeliveryOfOne) {
    Lerp(1.0f, std::make_shared<Settings>(false, 0.0f, true));
    w.Step(150);
    // Sixty forward values from 0 to 59/60, one 1, fifty-nine values on the way down, a final 0
    // and the end marker: 60 + 1 + 59 + 1 + 1 = 122.
    ASSERT_EQ(calls.size(), 122u);
    int ones = 0;
    for (auto& c : calls)
        if (c.value == 1.0f) ++ones;
    // If the forward run also delivered its own 1, the turning point would be counted twice.
    EXPECT_EQ(ones, 1);
    EXPECT_EQ(calls[60].frame, start + 60);
    EXPECT_EQ(calls[60].value, 1.0f)
        << "the first backward call, in the frame the forward run ends";
    for (int i = 1; i < 60; ++i) {
        EXPECT_EQ(calls[60 + i].frame, start + 60 + i);
        EXPECT_NEAR(calls[60 + i].value, 1.0f - i / 60.0f, 1e-5) << i;
    }
    EXPECT_EQ(calls[120].frame, start + 120);
    EXPECT_EQ(calls[120].value, 0.0f);
    EXPECT_TRUE(calls[121].end());
    EXPECT_EQ(calls[121].frame, start + 120);
}

TEST_F(LerpTimingTest, RepeatEndsEveryPassAndPausesBeforeTheNext) {
    auto item = Lerp(0.5f, std::make_shared<Settings>(false, 0.0f, false, true, 0.5f));
    w.Step(180);
    auto ends = Ends();
    ASSERT_EQ(ends.size(), 3u);
    // A pass takes 30 frames and the pause another 30, so ends fall at 30, then 30 + 60 = 90, then
    // 150. The 180 steps reach the start of the fourth pass but not its end.
    EXPECT_EQ(ends[0].frame, start + 30);
    EXPECT_EQ(ends[1].frame, start + 90);
    EXPECT_EQ(ends[2].frame, start + 150);
    // Each new pass starts 0.5 s after the previous onEnd, from 0 again.
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i - 1].end()) {
            ASSERT_LT(i, calls.size());
            EXPECT_EQ(calls[i].frame, calls[i - 1].frame + 30);
            EXPECT_EQ(calls[i].value, 0.0f);
        }
    // A repeating routine does not finish by itself; it runs until it is stopped or its owner
    // goes.
    EXPECT_TRUE(item->Coroutine().running());
}

TEST_F(LerpTimingTest, DelayWithTheCallBeforeItHoldsTheStartValue) {
    // The first argument asks for one call before the delay, which reports the start value at once
    // instead of after two seconds.
    auto settings = std::make_shared<Settings>(true, 2.0f);
    settings->curve = CoroutineTemplate::EaseInOutCurve();
    std::vector<std::pair<int64_t, float>> values;
    CoroutineTemplate::LerpCoroutine(
        *host, 1.0f, 10.0f, 20.0f,
        [&](float v) {
            values.push_back({frame(), v});
        },
        {}, settings);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], (std::pair<int64_t, float>{start, 10.0f}));
    w.Step(119);
    EXPECT_EQ(values.size(), 1u) << "nothing during the delay";
    w.Step(1);
    ASSERT_EQ(values.size(), 2u);
    // The delay is 120 frames long. The run then begins at progress 0, so the start value 10 is
    // delivered a second time.
    EXPECT_EQ(values[1], (std::pair<int64_t, float>{start + 120, 10.0f}));
    w.Step(30);
    // Thirty of sixty frames give a progress of 0.5, where the ease curve is also 0.5: 10 + 0.5 *
    // 10 = 15.
    EXPECT_NEAR(values.back().second, 15.0f, 1e-4) << "ease-in-out is at half way at half time";
}

TEST_F(LerpTimingTest, DelayWithoutTheCallStaysSilentAndNegativeDelayIsNone) {
    Lerp(1.0f, std::make_shared<Settings>(false, 1.0f));
    EXPECT_TRUE(calls.empty());
    w.Step(60);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, start + 60);
    // The first routine is still running, but no frame is stepped after this, so what follows
    // comes from the second one alone.
    calls.clear();
    Lerp(1.0f, std::make_shared<Settings>(true, -1.0f));
    // The call before the delay is asked for, yet only one call arrives: with a negative delay the
    // run's own first value is not doubled.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 0.0f);
}

TEST_F(LerpTimingTest, NoTimeDeliversTheEndAtOnce) {
    Lerp(0.0f);
    Lerp(-1.0f, std::make_shared<Settings>(false, 0.0f, true));
    // Each routine delivers one value and its end. That value is where the whole run would finish:
    // 1 for a plain run, 0 for ping-pong, which returns to its start. No frame is stepped in
    // between.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].value, 1.0f);
    EXPECT_TRUE(calls[1].end());
    EXPECT_EQ(calls[2].value, 0.0f);
    EXPECT_TRUE(calls[3].end());
    for (auto& c : calls)
        EXPECT_EQ(c.frame, start);
}

TEST_F(LerpTimingTest, MissingActionKeepsTimingAndOnEnd) {
    int64_t ended = 0;
    // A null action is allowed: 0.5 s still takes 30 frames and the end callback still comes.
    CoroutineTemplate::LerpCoroutine(*host, 0.5f, nullptr, [&] { ended = frame(); });
    w.Step(40);
    EXPECT_EQ(ended, start + 30);
}

TEST_F(LerpTimingTest, StoppingLeavesTheValueWhereItWas) {
    auto item = Lerp(1.0f);
    w.Step(10);
    item->Stop();
    w.Step(100);
    // The start and ten steps make eleven calls. Stopping neither jumps to the end value nor adds
    // an end marker.
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_NEAR(calls.back().value, 10 / 60.0f, 1e-5);
}

TEST_F(LerpTimingTest, TypedFrontEndsInterpolateUnclamped) {
    auto overshoot = std::make_shared<Settings>(false);
    // The curve ends at 2 instead of 1, so the typed forms must go twice the distance: from (1, 1)
    // towards (2, 3) that is (1 + 2, 1 + 4) = (3, 5), and the alpha reaches 2 without being
    // clamped.
    overshoot->curve.keys = {{0, 0, 0, 0}, {1, 2, 0, 0}};
    Vector3 v3;
    Vector2 v2;
    Color c;
    Quaternion q;
    CoroutineTemplate::LerpCoroutine(
        *host, 1.0f, Vector3(0, 0, 0), Vector3(1, 2, 3), [&](Vector3 v) { v3 = v; }, {}, overshoot);
    CoroutineTemplate::LerpCoroutine(
        *host, 1.0f, Vector2(1, 1), Vector2(2, 3), [&](Vector2 v) { v2 = v; }, {}, overshoot);
    CoroutineTemplate::LerpCoroutine(
        *host, 1.0f, Color(0, 0, 0, 0), Color(0.5f, 0.25f, 0, 1), [&](Color v) { c = v; }, {},
        overshoot);
    CoroutineTemplate::LerpCoroutine(*host, 1.0f, Quaternion::identity(),
                                     Quaternion::Euler(0, 90, 0), [&](Quaternion v) { q = v; });
    w.Step(30);
    // Half of the 90 degree turn, since the quaternion call gets no settings and so runs on the
    // linear curve.
    Quaternion halfTurn = Quaternion::Euler(0, 45, 0);
    EXPECT_NEAR(Quaternion::Angle(q, halfTurn), 0, 0.01);
    w.Step(40);
    EXPECT_EQ(v3, Vector3(2, 4, 6));
    EXPECT_EQ(v2, Vector2(3, 5));
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 2);
}

TEST_F(LerpTimingTest, ChainFormsStartOnlyAsHeads) {
    auto idle = CoroutineTemplate::LerpCoroutine(*host, false, 1.0f, 0.0f, 1.0f, [&](float v) {
        calls.push_back({frame(), v});
    });
    auto head = CoroutineTemplate::LerpCoroutine(*host, true, 1.0f, [&](float v) {
        calls.push_back({frame(), v});
    });
    // Both actions write to the same list, so a single entry shows that only the head made its
    // first call.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(idle->Coroutine().valid());
    EXPECT_TRUE(head->Coroutine().running());
}

} // namespace
