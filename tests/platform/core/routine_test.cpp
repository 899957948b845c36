/*
 * Describes how coroutines started on a behaviour run, wait, stop and get freed. Creating a
 * Routine runs nothing: StartRoutine runs its body up to the first wait, and stepping the test
 * world resumes it from there. The owner's life bounds the run, while the Routine and its handles
 * keep the suspended frame alive after a stop. Order is checked through a shared log, timing
 * through frame counts, and freeing through Tracked, whose live count is global and so is reset
 * before each use.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct Host : Behaviour {};

// Counts live instances, to show a dropped routine frees its locals.
struct Tracked {
    static int live;
    Tracked() { ++live; }
    ~Tracked() { --live; }
};
// A plain static, so the count carries over between tests unless it is reset.
int Tracked::live = 0;

class RoutineTest : public ::testing::Test {
protected:
    // The world is a member and already exists at this point. The host belongs to the world, so
    // the pointer goes stale once a test destroys its object.
    void SetUp() override {
        host = w->CreateObject("host")->AddBehaviour<Host>();
        Tracked::live = 0;
    }
    int64_t frame() { return w->clock().frameCount; }
    // A frame lasts 1/60 second, so the tests can count time in frames: 60 to a second, 30 to half
    // of one.
    TestWorld w{1, 1.0 / 60.0};
    Host* host = nullptr;
    std::vector<std::string> log;
};

// The wait is copied into the coroutine frame, but the log is held by reference and must outlive
// the routine.
Routine Steps(std::vector<std::string>& log, WaitAwaiter wait) {
    log.push_back("first");
    co_await wait;
    log.push_back("second");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    host->StartRoutine(Steps(log, Wait(1)));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnALaterFrame) {
    // A zero wait still gives up the rest of the current frame, exactly like NextFrame.
    for (auto wait : {Wait(0), NextFrame()}) {
        log.clear();
        RoutineHandle h = host->StartRoutine(Steps(log, wait));
        EXPECT_EQ(log.size(), 1u);
        EXPECT_TRUE(h.running());
        w.Step(1);
        EXPECT_EQ(log.size(), 2u);
        EXPECT_TRUE(h.finished());
    }
}

TEST_F(RoutineTest, WaitsAreInScaledGameTime) {
    int64_t resumed = 0;
    // A coroutine lambda does not copy its captures into the frame but reaches them through the
    // lambda object. It therefore has to be a named variable that lives as long as the routine may
    // be resumed.
    auto timed = [&](double seconds) -> Routine {
        co_await Wait(seconds);
        resumed = w->clock().frameCount;
    };
    w.Step(1);
    int64_t start = frame();
    // The wait starts counting now, so it ends 60 frames later and not one sooner.
    host->StartRoutine(timed(1.0));
    w.Step(59);
    EXPECT_EQ(resumed, 0) << "59 frames are short of a second";
    w.Step(1);
    EXPECT_EQ(resumed, start + 60);

    resumed = 0;
    // At half speed each frame adds only 1/120 second of game time, so the same wait takes 120
    // frames.
    Time::SetTimeScale(0.5f);
    start = frame();
    host->StartRoutine(timed(1.0));
    w.Step(119);
    EXPECT_EQ(resumed, 0);
    w.Step(1);
    EXPECT_EQ(resumed, start + 120);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTheTimeScale) {
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitRealtime(0.5);
        done = true;
    };
    // Game time stands still, so a scaled wait would never end. Thirty frames still make half a
    // second of real time.
    Time::SetTimeScale(0);
    host->StartRoutine(r());
    w.Step(30);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItFinishes) {
    auto inner = [&]() -> Routine {
        log.push_back("inner start");
        co_await Wait(0.5);
        log.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        // The inner routine runs on its own here and logs at once. Awaiting the handle only joins
        // it.
        RoutineHandle h = host->StartRoutine(inner());
        co_await h;
        log.push_back("after handle");
        // Awaiting a routine directly starts it within the same frame, so its half second runs
        // from here and ends one more half second later.
        co_await inner();
        log.push_back("after nested");
    };
    host->StartRoutine(outer());
    w.StepSeconds(0.5);
    EXPECT_EQ(log,
              (std::vector<std::string>{"inner start", "inner end", "after handle", "inner start"}))
        << "the waiter resumes in the frame the awaited routine ends";
    w.StepSeconds(0.5);
    EXPECT_EQ(log.back(), "after nested");
}

TEST_F(RoutineTest, StopByHandleStopAllAndOwnerDeactivation) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        // Never ends by itself, so a count that stops growing proves the routine was ended from
        // outside.
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    RoutineHandle a = host->StartRoutine(ticker());
    w.Step(2);
    EXPECT_EQ(ticks, 2);
    host->StopRoutine(a);
    EXPECT_FALSE(a.running());
    w.Step(2);
    EXPECT_EQ(ticks, 2);

    host->StartRoutine(ticker());
    host->StartRoutine(ticker());
    // Both tickers resume once in this frame, which takes the count from 2 to 4.
    w.Step(1);
    EXPECT_EQ(ticks, 4);
    host->StopAllRoutines();
    w.Step(1);
    EXPECT_EQ(ticks, 4);

    host->StartRoutine(ticker());
    host->object().SetActive(false);
    w.Step(2);
    EXPECT_EQ(ticks, 4) << "deactivating the owner ends its routines";
    host->object().SetActive(true);
    w.Step(2);
    EXPECT_EQ(ticks, 4) << "reactivation does not restart them";
    // The routines were ended and not merely paused, so the world's list is empty.
    EXPECT_EQ(w->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheOwnerIsDestroyed) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        Tracked t;
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    host->StartRoutine(ticker());
    w.Step(1);
    Destroy(host->object());
    w.Step(1);
    // Read after the frame of the destruction, so the test leaves open whether the ticker still
    // ran once in it.
    int after = ticks;
    w.Step(3);
    EXPECT_EQ(ticks, after);
    EXPECT_EQ(Tracked::live, 0) << "the routine's frame is freed with nothing left referring to it";
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    host->object().SetActive(false);
    // The body has not begun when StartRoutine refuses, so the log stays empty and the handle
    // refers to nothing.
    RoutineHandle h = host->StartRoutine(Steps(log, Wait(0)));
    EXPECT_FALSE(h.valid());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, StoppedRoutineContinuesWhereItStopped) {
    auto counting = [&]() -> Routine {
        for (int i = 0; i < 5; ++i) {
            log.push_back(std::to_string(i));
            co_await Wait(1);
        }
    };
    // Keeping the Routine itself allows a second start. The frame remembers the loop counter
    // across the stop.
    Routine r = counting();
    RoutineHandle first = host->StartRoutine(r);
    w.StepSeconds(1);
    host->StopRoutine(first);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1"}));
    w.StepSeconds(3);
    EXPECT_EQ(log.size(), 2u);
    // Starting again resumes at once, without waiting out the interrupted second, so i moves on to
    // 2 inside this call.
    RoutineHandle second = host->StartRoutine(r);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2"}))
        << "it goes on after the wait it was stopped in";
    // A handle stands for one run, not for the routine, so the old one has no hold on the new run.
    host->StopRoutine(first);
    EXPECT_TRUE(second.running()) << "an old handle does not stop a later run";
    // Logs 3 and 4 after one and two seconds. The third second ends the last wait and with it the
    // loop.
    w.StepSeconds(3);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_TRUE(r.finished());
}

TEST_F(RoutineTest, DroppedUnfinishedRoutineLeaksNothing) {
    auto holding = []() -> Routine {
        Tracked t;
        co_await Wait(100);
    };
    {
        Routine r = holding();
        RoutineHandle h = host->StartRoutine(r);
        EXPECT_EQ(Tracked::live, 1);
        // Stopping drops the world's share of the frame, but r and h still hold theirs until the
        // scope ends.
        host->StopRoutine(h);
        w.Step(1);
        EXPECT_EQ(Tracked::live, 1) << "still referred to by r and h";
    }
    EXPECT_EQ(Tracked::live, 0);
    {
        Routine never = holding();
        EXPECT_EQ(Tracked::live, 0) << "a routine runs nothing before it is started";
    }
    // Nobody keeps the routine or its handle here, so the world's share is the last one and
    // stopping frees the frame.
    host->StartRoutine(holding());
    EXPECT_EQ(Tracked::live, 1);
    host->StopAllRoutines();
    w.Step(1);
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RoutineTest, WaitUntilChecksOnLaterFrames) {
    // True from the outset, yet the routine must not pass its wait during the start call.
    bool flag = true;
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        done = true;
    };
    host->StartRoutine(r());
    EXPECT_FALSE(done);
    // Changed before the first step, so the condition is first looked at on a later frame, when it
    // no longer holds.
    flag = false;
    w.Step(3);
    EXPECT_FALSE(done);
    flag = true;
    w.Step(1);
    EXPECT_TRUE(done);
}

} // namespace

namespace {

TEST_F(RoutineTest, TemporariesInAWaitExpressionAreDestroyedOnce) {
    auto shared = std::make_shared<int>(1);
    auto r = [&]() -> Routine {
        std::shared_ptr<int> local = shared;
        // The lambda and its copy of the pointer are temporaries that live in the frame across the
        // wait.
        co_await WaitUntil([local] { return *local > 0; });
        log.push_back("resumed");
    };
    host->StartRoutine(r());
    w.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"resumed"}));
    // Back to one owner: a leaked copy would leave the count higher, and one destroyed twice would
    // drop it too far.
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace

namespace {

// The pointer is taken by value so that the frame owns a share, which makes the moment of freeing
// visible in its use count.
Routine HoldingFor(std::shared_ptr<int> held, double seconds) {
    co_await Wait(seconds);
    ++*held;
}

// The wait is far longer than any of the tests using it, so the routine ends only by being
// stopped.
Routine HoldingTracked() {
    Tracked t;
    co_await Wait(100);
}

TEST_F(RoutineTest, AFinishedRoutineLetsGoOfItsParametersWhileHandlesStillReadIt) {
    auto held = std::make_shared<int>(0);
    Routine r = HoldingFor(held, 0);
    RoutineHandle h = host->StartRoutine(r);
    EXPECT_EQ(held.use_count(), 2) << "the parameter is copied into the frame";
    w.Step(1);
    EXPECT_EQ(*held, 1);
    // Finishing frees the parameters at once. What r and h still read is the finished state, not
    // the frame's contents.
    EXPECT_EQ(held.use_count(), 1) << "freed as the routine finishes, though r and h remain";
    EXPECT_TRUE(h.finished());
    EXPECT_TRUE(r.finished());
    EXPECT_FALSE(h.running());
    // Starting a finished routine does no harm: the body is not entered, so the count stays at 1.
    RoutineHandle again = host->StartRoutine(r);
    EXPECT_TRUE(again.finished()) << "a finished routine does not run again";
    EXPECT_EQ(*held, 1);
}

TEST_F(RoutineTest, AJoinerThatEndsFirstLeavesItsTargetSoundAndNothingLeaks) {
    Host* other = w->CreateObject("other")->AddBehaviour<Host>();
    auto target = [&](double seconds) -> Routine {
        co_await Wait(seconds);
        log.push_back("target end");
    };
    auto joiner = [&](RoutineHandle t) -> Routine {
        Tracked k;
        co_await t;
        log.push_back("joiner resumed");
    };
    // The argument is evaluated first, so the target is already running when its joiner starts.
    other->StartRoutine(joiner(other->StartRoutine(target(0.5))));
    // Joiner and target have different owners here, so destroying the host ends the joiner alone.
    host->StartRoutine(joiner(other->StartRoutine(target(0.5))));
    EXPECT_EQ(Tracked::live, 2);
    Destroy(host->object());
    w.Step(2);
    EXPECT_EQ(Tracked::live, 1) << "the joiner ended with its owner and its frame is freed";
    w.StepSeconds(0.5);
    // The first joiner resumes as soon as its target ends, before the second target has its turn.
    // The second target finds nobody waiting and just finishes.
    EXPECT_EQ(log, (std::vector<std::string>{"target end", "joiner resumed", "target end"}));
    EXPECT_EQ(Tracked::live, 0);

    // A joiner and a target that never finish, both ended with their owner.
    other->StartRoutine(joiner(other->StartRoutine(HoldingTracked())));
    EXPECT_EQ(Tracked::live, 2);
    Destroy(other->object());
    w.Step(2);
    // If the waiting frame and its target each kept the other alive, neither would be freed.
    EXPECT_EQ(Tracked::live, 0) << "waiting on a routine holds no cycle";
}

TEST_F(RoutineTest, ANestedRoutineWithoutWaitsContinuesItsCallerAtOnce) {
    auto quick = [&]() -> Routine {
        log.push_back("quick");
        // Makes the lambda a coroutine although it never waits.
        co_return;
    };
    auto outer = [&]() -> Routine {
        log.push_back("before");
        // The inner routine is done by the time it returns, so the caller goes on inside the same
        // start call without losing a frame.
        co_await quick();
        log.push_back("after");
        co_await NextFrame();
        log.push_back("next");
    };
    RoutineHandle h = host->StartRoutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"before", "quick", "after"}));
    w.Step(1);
    EXPECT_EQ(log.back(), "next");
    EXPECT_TRUE(h.finished());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndWakesItsCaller) {
    auto failing = [&]() -> Routine {
        co_await NextFrame();
        // The exception is logged as an error and goes no further: the caller is resumed as after
        // a normal end and gets no exception from its co_await.
        throw std::runtime_error("the bowstring broke");
    };
    auto caller = [&]() -> Routine {
        co_await failing();
        log.push_back("caller goes on");
    };
    RoutineHandle h = host->StartRoutine(caller());
    w.Step(1);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "the bowstring broke"));
    EXPECT_EQ(log, (std::vector<std::string>{"caller goes on"}));
    EXPECT_TRUE(h.finished());
}

TEST_F(RoutineTest, ARoutineThatStopsAndRestartsItselfGoesOnFromItsNextWait) {
    // Declared before the lambda, which captures it by reference. It is empty until assigned
    // below, which works because the body does not run before the start.
    Routine r;
    auto restarting = [&]() -> Routine {
        log.push_back("a");
        // Ends the very run that is executing this line. The body still carries on to its next
        // wait.
        host->StopAllRoutines();
        // Takes over the routine for a new run without entering the body again, hence a single "a"
        // in the log. The wait below then belongs to the new run.
        RoutineHandle again = host->StartRoutine(r);
        EXPECT_TRUE(again.running());
        co_await NextFrame();
        log.push_back("b");
    };
    r = restarting();
    RoutineHandle first = host->StartRoutine(r);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(first.running()) << "the first run was stopped";
    EXPECT_TRUE(r.running());
    w.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(r.finished());
}

TEST_F(RoutineTest, StoppingSomeRoutinesLeavesTheOthersOnTheirOwnWaits) {
    // Frame tickers and half-second tickers, interleaved; stopping some moves
    // the others in the world's list, and each must keep its own wait.
    std::vector<int> ticks(6, 0);
    auto ticker = [&](int index, WaitAwaiter wait) -> Routine {
        for (;;) {
            // The same awaiter object is awaited again on each turn, so every pass must begin a
            // fresh wait.
            co_await wait;
            ++ticks[index];
        }
    };
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(host->StartRoutine(ticker(i, i % 2 ? Wait(0.5) : NextFrame())));
    // Half a second: the even tickers resume each frame and the odd ones for the first time on the
    // last.
    w.Step(30);
    EXPECT_EQ(ticks, (std::vector<int>{30, 1, 30, 1, 30, 1}));
    host->StopRoutine(handles[0]);
    host->StopRoutine(handles[1]);
    w.Step(1);
    host->StopRoutine(handles[4]);
    EXPECT_FALSE(handles[4].running());
    EXPECT_TRUE(handles[5].running());
    w.Step(29);
    // Tickers 0 and 1 stopped after 30 frames, and 4 after 31. Ticker 2 has run all 60, and 3 and
    // 5 have had their second half second.
    EXPECT_EQ(ticks, (std::vector<int>{30, 1, 60, 2, 31, 2}));
    // Tickers 2, 3 and 5 are left.
    EXPECT_EQ(w->routines().runningCount(), 3u);
}

TEST(RoutineLifetime, HandlesOutliveTheirWorld) {
    // Not part of the fixture, so nothing else resets the count here.
    Tracked::live = 0;
    RoutineHandle h;
    {
        TestWorld world;
        Host* owner = world->CreateObject("host")->AddBehaviour<Host>();
        h = owner->StartRoutine(HoldingTracked());
        world.Step(1);
        EXPECT_TRUE(h.running());
    }
    EXPECT_FALSE(h.running());
    // The end of the world stops the routine without completing it, so it is neither running nor
    // finished.
    EXPECT_FALSE(h.finished());
    EXPECT_EQ(Tracked::live, 1) << "a stopped routine's frame lives with its handles";
    // Dropping the last handle destroys the frame, and its local with it, even though the world is
    // long gone.
    h = {};
    EXPECT_EQ(Tracked::live, 0);
}

} // namespace
