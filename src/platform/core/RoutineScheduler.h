// Runs the routines of one world: starts them, resumes those whose wait is over
// (in start order, once per frame) and ends them with their owners.
#pragma once

#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

struct Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour& owner);
    // Resumes every routine whose wait ended by this frame.
    void ResumeReady();
    size_t runningCount() const;

private:
    using State = routine_detail::State;
    using WaitKind = routine_detail::WaitKind;
    // One listed routine, with what the resume pass checks before it touches
    // the routine itself, so that routines left waiting cost a read of this list.
    struct Slot {
        State* state; // holds one reference for the list
        int64_t
            eligibleFrom; // first frame to look at it: after its suspension; never unless running
        double wakeAt;    // end of a Seconds / RealSeconds wait on its clock
        WaitKind wait;    // the wait it suspended in
        bool running;     // its status is Running
    };
    static constexpr int64_t kNever = INT64_MAX;

    // Each takes a listed state that something else keeps alive for the call.
    // `frame` is the clock's frame number.
    void Step(State& s, int64_t frame);
    void AfterStep(State& s);
    void Suspend(State& s);
    void Finish(State& s);
    void Halt(State& s);
    bool Ready(State& s, double wakeAt) const;

    const Clock& clock_;
    std::vector<Slot> slots_;
    bool halted_ = false; // a listed routine stopped or finished since the last sweep
};
