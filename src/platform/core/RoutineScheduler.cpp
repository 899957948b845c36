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
    std::vector<State*> all;
    all.reserve(slots_.size());
    for (Slot& e : slots_) {
        e.state->status = Status::Stopped;
        e.state->listed = false;
        all.push_back(e.state);
    }
    slots_.clear();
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
    if (!s->listed) {
        s->Retain();
        s->slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({s, kNever, 0, WaitKind::None, false});
        s->listed = true;
    }
    s->owner = &owner;
    s->status = Status::Running;
    slots_[s->slot].running = true;
    s->run++;
    ClearWait(*s);
    ++owner.routineCount_;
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
    // The resume pass cannot reach this routine's slot while it runs, and
    // every way out of the step below sets the slot anew.
    s.executing = true;
    s.frame().resume();
    s.executing = false;
    // A frame wait, the commonest, needs nothing but the frame number. The
    // list may have grown while it ran, so its slot is looked up afresh.
    if (s.status == Status::Running && s.wait == WaitKind::Frames) {
        Slot& e = slots_[s.slot];
        e.eligibleFrom = frame + 1;
        e.wait = WaitKind::Frames;
    } else {
        AfterStep(s);
    }
}

void RoutineScheduler::AfterStep(State& s) {
    if (s.frame().done()) {
        Finish(s);
        return;
    }
    if (s.status == Status::Running) Suspend(s);
}

void RoutineScheduler::Suspend(State& s) {
    // A nested routine is started below and then joined like any other.
    const bool nested = s.wait == WaitKind::Run;
    if (nested) s.wait = WaitKind::Join;
    Slot& e = slots_[s.slot];
    e.eligibleFrom = clock_.frameCount + 1;
    e.wait = s.wait;
    switch (s.wait) {
    case WaitKind::Seconds:
        e.wakeAt = clock_.time + s.seconds;
        break;
    case WaitKind::RealSeconds:
        e.wakeAt = clock_.unscaledTime + s.seconds;
        break;
    default:
        break;
    }
    if (s.wait != WaitKind::Join) return;
    // Held here: starting it may finish it and step this routine past the wait.
    StateRef target(s.target);
    target->joiners.push_back(&s);
    if (!nested) return;
    Start(*s.owner, Routine(target.get()));
    if (target->status != Status::Running && target->status != Status::Finished) {
        // The nested routine could not start: carry on rather than wait forever.
        ClearWait(s);
        s.wait = WaitKind::Frames;
        slots_[s.slot].wait = WaitKind::Frames;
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
    if (s.listed) {
        Slot& e = slots_[s.slot];
        e.eligibleFrom = kNever;
        e.running = false;
    }
    halted_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    State* s = handle.state_.get();
    if (s && s->run == handle.run_ && s->status == Status::Running) Halt(*s);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].running && slots_[i].state->owner == &owner) Halt(*slots_[i].state);
}

// Out of line: the rarer waits stay out of the resume pass's loop.
__attribute__((noinline)) bool RoutineScheduler::Ready(State& s, double wakeAt) const {
    switch (s.wait) {
    case WaitKind::Seconds:
        return clock_.time + kTimeTolerance >= wakeAt;
    case WaitKind::RealSeconds:
        return clock_.unscaledTime + kTimeTolerance >= wakeAt;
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
    const size_t listed = slots_.size();
    for (size_t i = 0; i < listed; ++i) {
        const Slot& e = slots_[i];
        if (frame < e.eligibleFrom) continue;
        // Frame and game-time waits, the commonest, are checked here.
        const WaitKind wait = e.wait;
        State& s = *e.state;
        if (wait == WaitKind::Frames) {
            // Step's work, with what a frame wait leaves unchanged left out.
            s.wait = WaitKind::None;
            s.executing = true;
            s.frame().resume();
            s.executing = false;
            if (s.status == Status::Running && s.wait == WaitKind::Frames)
                slots_[i].eligibleFrom = frame + 1;
            else
                AfterStep(s);
        } else if (wait == WaitKind::Seconds ? now >= e.wakeAt : Ready(s, e.wakeAt)) {
            Step(s, frame);
        }
    }
    if (!halted_) return;
    halted_ = false;
    std::vector<State*> gone;
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& e = slots_[i];
        if (!e.running) {
            e.state->listed = false;
            gone.push_back(e.state);
            continue;
        }
        if (kept != i) {
            e.state->slot = static_cast<uint32_t>(kept);
            slots_[kept] = e;
        }
        ++kept;
    }
    slots_.resize(kept);
    ReleaseAll(gone);
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (const Slot& e : slots_)
        if (e.running) ++n;
    return n;
}
