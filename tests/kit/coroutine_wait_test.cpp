/*
 * Pins down in which frame the CoroutineTemplate helpers call their actions and when their
 * routines end. Callbacks note the current frame in events, so a call made inside the starting
 * call carries the same frame number as start. One step is 1/60 s, so a wait of 1 s takes 60
 * frames. The repeat forms differ in order: the counted one with a fixed interval waits before
 * each call, while the random-interval and endless ones call first.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Host : Behaviour {};

// Records what happened in which frame, to check timings frame for frame.
class CoroutineWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Step(1);
        host = w->CreateObject("host")->AddBehaviour<Host>();
    }
    int64_t frame() { return w->clock().frameCount; }
    void Note(std::string what) { events.push_back({frame(), std::move(what)}); }

    TestWorld w{1, 1.0 / 60.0};
    Host* host = nullptr;
    std::vector<std::pair<int64_t, std::string>> events;
};

using Events = std::vector<std::pair<int64_t, std::string>>;

TEST_F(CoroutineWaitTest, CountedRepeatWithNoRepetitionsEndsInsideTheStartCall) {
    // A count of 0 or below skips the 1 s wait too, so the end callback runs before
    // RepeatCoroutine returns.
    for (int repetitions : {0, -2}) {
        events.clear();
        int64_t start = frame();
        CoroutineTemplate::RepeatCoroutine(
            *host, repetitions, 1.0f, [&](int i) { Note("act " + std::to_string(i)); },
            [&] { Note("end"); });
        EXPECT_EQ(events, (Events{{start, "end"}})) << repetitions;
        w.Step(120);
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(CoroutineWaitTest, CountedRepeatWaitsBeforeEachCallAndEndsWithTheLast) {
    int64_t start = frame();
    auto item = CoroutineTemplate::RepeatCoroutine(
        *host, 3, 1.0f, [&](int i) { Note("act " + std::to_string(i)); }, [&] { Note("end"); });
    EXPECT_TRUE(events.empty());
    w.Step(200);
    EXPECT_EQ(events, (Events{{start + 60, "act 0"},
                              {start + 120, "act 1"},
                              {start + 180, "act 2"},
                              {start + 180, "end"}}));
    EXPECT_TRUE(item->Coroutine().finished());
}

TEST_F(CoroutineWaitTest, RandomIntervalRepeatCallsFirstAndEndsAfterTheLastWait) {
    int64_t start = frame();
    CoroutineTemplate::RepeatCoroutine(
        *host, 3, Vector2(0.5f, 1.0f), [&](int i) { Note("act " + std::to_string(i)); },
        [&] { Note("end"); });
    ASSERT_EQ(events, (Events{{start, "act 0"}}));
    w.Step(200);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].second, "end");
    // The gaps are act 0 to act 1, act 1 to act 2 and act 2 to end; each lies between 0.5 s and
    // 1.0 s, that is 30 to 60 frames.
    for (int i = 1; i < 4; ++i) {
        int64_t gap = events[i].first - events[i - 1].first;
        EXPECT_GE(gap, 30) << i;
        EXPECT_LE(gap, 60) << i;
    }
}

TEST_F(CoroutineWaitTest, EndlessRepeatsCallAtOnceAndKeepGoingUntilStopped) {
    std::vector<int> fixed, random;
    auto a = CoroutineTemplate::RepeatCoroutine(*host, 0.5f, [&](int i) { fixed.push_back(i); });
    // Equal bounds fix the random interval at 0.25 s, or 15 frames, so 60 frames add four calls to
    // the first one; the 0.5 s repeat adds two.
    auto b = CoroutineTemplate::RepeatCoroutine(*host, Vector2(0.25f, 0.25f),
                                                [&](int i) { random.push_back(i); });
    EXPECT_EQ(fixed, (std::vector<int>{0}));
    EXPECT_EQ(random, (std::vector<int>{0}));
    w.Step(60);
    EXPECT_EQ(fixed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(random, (std::vector<int>{0, 1, 2, 3, 4}));
    a->Stop();
    b->Stop();
    w.Step(60);
    EXPECT_EQ(fixed.size(), 3u);
    EXPECT_EQ(random.size(), 5u);
    EXPECT_TRUE(a->Coroutine().valid()) << "the handle stays stored after Stop";
}

TEST_F(CoroutineWaitTest, NextFrameAndZeroWaitNeverActInsideTheStartCall) {
    int64_t start = frame();
    CoroutineTemplate::DoAfterNextFrameCoroutine(*host, [&] { Note("next"); });
    // A wait of 0 still gives up the current frame, so it acts in the same frame as the next-frame
    // form.
    CoroutineTemplate::WaitAndDoCoroutine(*host, 0.0f, [&] { Note("wait 0"); });
    CoroutineTemplate::WaitAndDoCoroutine(*host, 0.5f, [&] { Note("wait 0.5"); });
    EXPECT_TRUE(events.empty());
    w.Step(40);
    EXPECT_EQ(events,
              (Events{{start + 1, "next"}, {start + 1, "wait 0"}, {start + 30, "wait 0.5"}}));
}

TEST_F(CoroutineWaitTest, ChainFormsStartOnlyAsHeads) {
    // The trailing true marks a chain head, which starts at once. With false, as below, the item
    // has no valid handle and does nothing until it is started.
    auto head = CoroutineTemplate::WaitAndDoCoroutine(
        *host, 0.0f, [&] { Note("head"); }, true);
    auto idle = CoroutineTemplate::DoAfterNextFrameCoroutine(
        *host, [&] { Note("idle"); }, false);
    auto idleRepeat =
        CoroutineTemplate::RepeatCoroutine(*host, false, 0.1f, [&](int) { Note("repeat"); });
    EXPECT_TRUE(head->Coroutine().valid());
    EXPECT_FALSE(idle->Coroutine().valid());
    EXPECT_FALSE(idleRepeat->Coroutine().valid());
    idle->Stop(); // never started: nothing to stop
    w.Step(30);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, "head");
}

TEST_F(CoroutineWaitTest, AMissingActionIsLoggedAndEndsTheRoutine) {
    // The missing action is reported in the starting call, without waiting 0.1 s first: no step
    // lies between here and the checks.
    auto item = CoroutineTemplate::WaitAndDoCoroutine(*host, 0.1f, nullptr);
    CoroutineTemplate::RepeatCoroutine(*host, 0.1f, nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "WaitAndDo was given no action"));
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "Repeat was given no action"));
    EXPECT_TRUE(item->Coroutine().finished());
}

TEST_F(CoroutineWaitTest, RoutinesEndWithTheirOwnersObject) {
    CoroutineTemplate::RepeatCoroutine(*host, 0.1f, [&](int) { Note("tick"); });
    // The first tick comes inside the starting call. Switching the object off ends the routine, so
    // the 30 frames, enough for several more ticks, add none.
    host->object().SetActive(false);
    w.Step(30);
    EXPECT_EQ(events.size(), 1u);
}

} // namespace
