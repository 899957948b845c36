// Runs the routines of one world: starts them, resumes those whose wait is over
// (in start order, once per frame) and ends them with their owners.
#pragma once

#include "platform/core/Routine.h"

#include <memory>
#include <vector>

struct Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour& owner);
    // Resumes every routine whose wait ended by this frame.
    void ResumeReady();
    size_t runningCount() const;

private:
    using FramePtr = std::shared_ptr<routine_detail::Frame>;
    // Each takes a frame that something else keeps alive for the call.
    void Step(routine_detail::Frame& frame);
    void Suspend(routine_detail::Frame& frame);
    void Finish(routine_detail::Frame& frame);
    void Halt(routine_detail::Frame& frame);
    bool Ready(const routine_detail::Frame& frame) const;

    const Clock& clock_;
    std::vector<FramePtr> running_;
    uint64_t nextOrder_ = 1;
    bool halted_ = false; // a listed routine stopped or finished since the last sweep
};
