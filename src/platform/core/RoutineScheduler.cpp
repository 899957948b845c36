#include "platform/core/RoutineScheduler.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace routine_detail;

namespace {
// Summed frame times drift by a few ulps; a wait ends when it is this close.
constexpr double kTimeTolerance = 1e-6;

// Lets go of the list's references once the list no longer holds them: freeing
// a frame runs its destructors, which may start or stop routines.
void ReleaseAll(const std::vector<State*>& states) {
    for (State* s : states)
        s->Release();
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    std::vector<State*> all = std::move(running_);
    running_.clear();
    for (State* s : all) {
        s->status = Status::Stopped;
        s->eligibleFrom = INT64_MAX;
        s->listed = false;
    }
    ReleaseAll(all);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    State* s = routine.state_.get();
    if (!s) return {};
    if (s->status == Status::Finished) return RoutineHandle(s, s->run);
    if (s->status == Status::Running) {
        Log::Warning("a routine was started while it is already running", &owner);
        return RoutineHandle(s, s->run);
    }
    if (!owner.object().activeInHierarchy()) {
        Log::Warning("a routine cannot start on an inactive object", &owner);
        return {};
    }
    s->owner = &owner;
    s->status = Status::Running;
    s->run++;
    ClearWait(*s);
    ++owner.routineCount_;
    if (!s->listed) {
        s->Retain();
        running_.push_back(s);
        s->listed = true;
    }
    RoutineHandle handle(s, s->run);
    // A routine that stopped itself and is started again from its own body
    // goes on from its next wait once this step returns.
    if (!s->executing) Step(*s, clock_.frameCount);
    return handle;
}

inline void RoutineScheduler::Step(State& s, int64_t frame) {
    // Only the later kinds hold a condition or a target.
    if (s.wait >= WaitKind::Until)
        ClearWait(s);
    else
        s.wait = WaitKind::None;
    s.executing = true;
    s.eligibleFrom = INT64_MAX;
    s.frame().resume();
    s.executing = false;
    // A frame wait, the commonest, needs nothing but the frame number.
    if (s.status == Status::Running && s.wait == WaitKind::Frames)
        s.eligibleFrom = frame + 1;
    else
        AfterStep(s);
}

void RoutineScheduler::AfterStep(State& s) {
    if (s.frame().done()) {
        Finish(s);
        return;
    }
    if (s.status == Status::Running) Suspend(s);
}

void RoutineScheduler::Suspend(State& s) {
    s.eligibleFrom = clock_.frameCount + 1;
    switch (s.wait) {
    case WaitKind::Seconds:
        s.wakeAt = clock_.time + s.seconds;
        break;
    case WaitKind::RealSeconds:
        s.wakeAt = clock_.unscaledTime + s.seconds;
        break;
    case WaitKind::Join:
        s.target->joiners.push_back(&s);
        break;
    case WaitKind::Run: {
        // Held here: starting it may finish it and step this routine past the wait.
        StateRef target(s.target);
        s.wait = WaitKind::Join;
        target->joiners.push_back(&s);
        Start(*s.owner, Routine(target.get()));
        if (target->status != Status::Running && target->status != Status::Finished) {
            // The nested routine could not start: carry on rather than wait forever.
            ClearWait(s);
            s.wait = WaitKind::Frames;
        }
        break;
    }
    default:
        break;
    }
}

void RoutineScheduler::Finish(State& s) {
    Halt(s);
    s.status = Status::Finished;
    s.frame().destroy();
    std::vector<State*> joiners = std::move(s.joiners);
    s.joiners.clear();
    // Each joiner is kept alive while the others step, and its wait, whose
    // target is this routine, is ended by its own step.
    for (State* j : joiners)
        j->Retain();
    for (State* j : joiners)
        if (j->status == Status::Running && j->wait == WaitKind::Join && j->target == &s &&
            !j->executing)
            Step(*j, clock_.frameCount);
    ReleaseAll(joiners);
}

void RoutineScheduler::Halt(State& s) {
    if (s.status == Status::Running && s.owner) --s.owner->routineCount_;
    s.status = Status::Stopped;
    s.eligibleFrom = INT64_MAX;
    halted_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    State* s = handle.state_.get();
    if (s && s->run == handle.run_ && s->status == Status::Running) Halt(*s);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (State* s : running_)
        if (s->owner == &owner && s->status == Status::Running) Halt(*s);
}

__attribute__((noinline)) bool RoutineScheduler::Ready(State& s) const {
    switch (s.wait) {
    case WaitKind::Seconds:
        return clock_.time + kTimeTolerance >= s.wakeAt;
    case WaitKind::RealSeconds:
        return clock_.unscaledTime + kTimeTolerance >= s.wakeAt;
    case WaitKind::Until:
        return !s.until || s.until();
    case WaitKind::Join:
        return !s.target || s.target->status == Status::Finished;
    default:
        return true;
    }
}

void RoutineScheduler::ResumeReady() {
    // Routines started during this pass are appended past `listed` and have
    // suspended in this frame, so they wait for a later one. The list keeps
    // every state alive until the sweep below, so each is stepped by
    // reference, even when a step grows the list.
    const int64_t frame = clock_.frameCount;
    const double now = clock_.time + kTimeTolerance;
    const size_t listed = running_.size();
    for (size_t i = 0; i < listed; ++i) {
        State& s = *running_[i];
        if (frame < s.eligibleFrom) continue;
        // Frame and game-time waits, the commonest, are checked here.
        const WaitKind wait = s.wait;
        if (wait == WaitKind::Frames || (wait == WaitKind::Seconds ? now >= s.wakeAt : Ready(s)))
            Step(s, frame);
    }
    if (!halted_) return;
    halted_ = false;
    std::vector<State*> gone;
    std::erase_if(running_, [&](State* s) {
        if (s->status == Status::Running) return false;
        s->listed = false;
        gone.push_back(s);
        return true;
    });
    ReleaseAll(gone);
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (State* s : running_)
        if (s->status == Status::Running) ++n;
    return n;
}
