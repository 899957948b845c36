/*
 * Checks frame by frame how coroutine items run, alone and linked into chains by Then. Link wraps
 * a Span routine, which notes its start and end in the shared events list, in a chain item; a head
 * starts as it is constructed, while other items wait for the chain to start them. SetUp steps the
 * world once and stores that frame in start, so the expected frames are offsets from it. The clock
 * advances 1/60 s a step, which makes 0.5 s 30 frames.
 */
#include "kit/CoroutineTemplate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Host : Behaviour {};

using Events = std::vector<std::pair<int64_t, std::string>>;

class CoroutineChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Step(1);
        host = w->CreateObject("host")->AddBehaviour<Host>();
        start = frame();
    }
    int64_t frame() { return w->clock().frameCount; }

    // Notes its start and its end, `seconds` apart.
    static Routine Span(Events* events, const Clock* clock, std::string name, float seconds) {
        // Runs only once an item starts the routine, not when Span is called. The name is taken by
        // value because it is needed again after the wait, when the caller's string is gone.
        events->push_back({clock->frameCount, name + " start"});
        co_await Wait(seconds);
        events->push_back({clock->frameCount, name + " end"});
    }
    std::shared_ptr<CoroutineChainItem> Link(std::string name, float seconds, bool head) {
        return std::make_shared<CoroutineChainItem>(
            *host, Span(&events, &w->clock(), std::move(name), seconds), head);
    }

    TestWorld w{1, 1.0 / 60.0};
    Host* host = nullptr;
    int64_t start = 0;
    Events events;
};

TEST_F(CoroutineChainTest, LinksRunStrictlyOneAfterTheOther) {
    auto head = Link("a", 0.5f, true);
    auto b = head->Then(Link("b", 0.5f, false));
    auto c = b->Then(Link("c", 0.25f, false));
    w.Step(120);
    // A link starts in the very frame its predecessor ends: two waits of 30 frames end at 30 and
    // 60, and the 0.25 s one adds 15 to reach 75.
    EXPECT_EQ(events, (Events{{start, "a start"},
                              {start + 30, "a end"},
                              {start + 30, "b start"},
                              {start + 60, "b end"},
                              {start + 60, "c start"},
                              {start + 75, "c end"}}));
    EXPECT_EQ(head->nextCoroutine, b);
    EXPECT_EQ(b->nextCoroutine, c);
    EXPECT_EQ(c->ParrentCoroutine(), b);
    EXPECT_EQ(b->ParrentCoroutine(), head);
    EXPECT_EQ(head->ParrentCoroutine(), nullptr);
    EXPECT_EQ(c->nextCoroutine, nullptr);
}

TEST_F(CoroutineChainTest, AChainRunsWhenTheCallerKeepsNoItem) {
    // The returned pointers are dropped at once, so the running chain has to keep its own items
    // alive. Three waits of 6 frames end at frame 18.
    Link("a", 0.1f, true)->Then(Link("b", 0.1f, false))->Then(Link("c", 0.1f, false));
    w.Step(30);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events.back(), (std::pair<int64_t, std::string>{start + 18, "c end"}));
}

TEST_F(CoroutineChainTest, StoppingTheHeadKeepsTheRestFromStartingButItsRoutineEnds) {
    auto head = Link("a", 0.5f, true);
    head->Then(Link("b", 0.5f, false))->Then(Link("c", 0.5f, false));
    w.Step(10);
    // Stopping in frame 10 cuts the chain but not the wait in progress, so a still ends at frame
    // 30 and b never starts.
    head->Stop();
    w.Step(120);
    EXPECT_EQ(events, (Events{{start, "a start"}, {start + 30, "a end"}}));
}

TEST_F(CoroutineChainTest, UnlinkedNonHeadNeverRunsAndLateLinksAreNotStarted) {
    auto lone = Link("lone", 0.1f, false);
    auto done = Link("done", 0.1f, true);
    w.Step(30);
    // done has already ended by now, so nothing is left to start the late item: a link has to be
    // made before its predecessor ends.
    done->Then(Link("late", 0.1f, false));
    w.Step(30);
    EXPECT_EQ(events, (Events{{start, "done start"}, {start + 6, "done end"}}));
    EXPECT_FALSE(lone->Coroutine().valid());
}

TEST_F(CoroutineChainTest, ThenStopsAStartedItemAndTheChainResumesItWhereItStopped) {
    std::vector<std::pair<int64_t, float>> second;
    auto head = CoroutineTemplate::LerpCoroutine(*host, true, 0.5f, [](float) {});
    auto plain = CoroutineTemplate::LerpCoroutine(*host, 0.5f, [&](float p) {
        second.push_back({frame(), p});
    });
    ASSERT_EQ(second.size(), 1u) << "the plain form applies its first value at once";
    EXPECT_FLOAT_EQ(second[0].second, 0);
    head->Then(plain);
    w.Step(30);
    EXPECT_EQ(second.size(), 1u) << "stopped while the head runs";
    // The head delivers its last value in frame start+30 and ends after its pause
    // of 0, one frame later; the chain then resumes the stopped routine after its
    // first step, with that frame's time.
    w.Step(2);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1].first, start + 31);
    // The stopped routine continues with one frame of progress: 1/60 s out of 0.5 s is 1/30.
    EXPECT_NEAR(second[1].second, 1.0f / 30, 1e-5);
    EXPECT_EQ(second[2].first, start + 32);
    EXPECT_NEAR(second[2].second, 2.0f / 30, 1e-5);
}

TEST_F(CoroutineChainTest, ThenWithNoItemIsAnError) {
    auto head = Link("a", 0.1f, true);
    EXPECT_EQ(head->Then(nullptr), nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "Then was given no item"));
    // The refused link leaves the head running, so it still notes both its start and its end.
    w.Step(10);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CoroutineChainTest, CopiesTakeOwnerAndRoutineButNotTheHandle) {
    auto first = std::make_shared<CoroutineItem>(*host, Span(&events, &w->clock(), "x", 0.1f));
    CoroutineItem copy(*first);
    EXPECT_TRUE(first->Coroutine().valid());
    EXPECT_FALSE(copy.Coroutine().valid());
    first->Stop();
    copy.Start(); // the same routine, continued after the wait it was stopped in
    EXPECT_EQ(events, (Events{{start, "x start"}, {start, "x end"}}));
    EXPECT_TRUE(copy.Coroutine().finished());
}

} // namespace
