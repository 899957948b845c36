#include "platform/core/RoutineScheduler.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace routine_detail;

namespace {
// Summed frame times drift by a few ulps; a wait ends when it is this close.
constexpr double kTimeTolerance = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& f : running_)
        f->status = Status::Stopped;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    FramePtr f = routine.frame_;
    if (!f) return {};
    if (f->status == Status::Finished) return RoutineHandle(f, f->run);
    if (f->status == Status::Running) {
        Log::Warning("a routine was started while it is already running", &owner);
        return RoutineHandle(f, f->run);
    }
    if (!owner.object().activeInHierarchy()) {
        Log::Warning("a routine cannot start on an inactive object", &owner);
        return {};
    }
    f->owner = &owner;
    f->status = Status::Running;
    f->run++;
    f->order = nextOrder_++;
    f->wait = {};
    ++owner.routineCount_;
    if (!f->listed) running_.push_back(f);
    f->listed = true;
    RoutineHandle handle(f, f->run);
    Step(*f);
    return handle;
}

void RoutineScheduler::Step(Frame& f) {
    f.executing = true;
    // Only the wait's kind says whether it holds a condition or a target.
    switch (f.wait.kind) {
    case WaitKind::Until:
        f.wait.until = nullptr;
        break;
    case WaitKind::Join:
    case WaitKind::Run:
        f.wait.target.reset();
        break;
    default:
        break;
    }
    f.wait.kind = WaitKind::None;
    f.handle.resume();
    f.executing = false;
    if (f.handle.done()) {
        Finish(f);
        return;
    }
    if (f.status != Status::Running) return;
    // A frame wait, the commonest, needs nothing but the frame number.
    if (f.wait.kind == WaitKind::Frames)
        f.suspendedAt = clock_.frameCount;
    else
        Suspend(f);
}

void RoutineScheduler::Suspend(Frame& f) {
    f.suspendedAt = clock_.frameCount;
    switch (f.wait.kind) {
    case WaitKind::Seconds:
        f.until = clock_.time + f.wait.seconds;
        break;
    case WaitKind::RealSeconds:
        f.until = clock_.unscaledTime + f.wait.seconds;
        break;
    case WaitKind::Join:
        if (f.wait.target) f.wait.target->joiners.push_back(f.weak_from_this());
        break;
    case WaitKind::Run: {
        FramePtr target = f.wait.target;
        f.wait.kind = WaitKind::Join;
        target->joiners.push_back(f.weak_from_this());
        Start(*f.owner, Routine(target));
        if (target->status != Status::Running && target->status != Status::Finished) {
            // The nested routine could not start: carry on rather than wait forever.
            f.wait = {};
            f.wait.kind = WaitKind::Frames;
        }
        break;
    }
    default:
        break;
    }
}

void RoutineScheduler::Finish(Frame& f) {
    Halt(f);
    f.status = Status::Finished;
    f.handle.destroy();
    f.handle = nullptr;
    auto joiners = std::move(f.joiners);
    for (auto& weak : joiners) {
        FramePtr j = weak.lock();
        if (j && j->status == Status::Running && j->wait.kind == WaitKind::Join &&
            j->wait.target.get() == &f && !j->executing)
            Step(*j);
    }
}

void RoutineScheduler::Halt(Frame& f) {
    if (f.status == Status::Running && f.owner) --f.owner->routineCount_;
    f.status = Status::Stopped;
    halted_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Frame* f = handle.frame_.get();
    if (f && f->run == handle.run_ && f->status == Status::Running) Halt(*f);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& f : running_)
        if (f->owner == &owner && f->status == Status::Running) Halt(*f);
}

bool RoutineScheduler::Ready(const Frame& f) const {
    if (f.executing || clock_.frameCount <= f.suspendedAt) return false;
    if (f.wait.kind == WaitKind::Frames) return true;
    switch (f.wait.kind) {
    case WaitKind::Seconds:
        return clock_.time + kTimeTolerance >= f.until;
    case WaitKind::RealSeconds:
        return clock_.unscaledTime + kTimeTolerance >= f.until;
    case WaitKind::Until:
        return !f.wait.until || f.wait.until();
    case WaitKind::Join:
        return !f.wait.target || f.wait.target->status == Status::Finished;
    default:
        return true;
    }
}

void RoutineScheduler::ResumeReady() {
    // Routines started during this pass are appended and have suspended in this
    // frame, so they wait for a later one.
    // The list keeps every frame alive until the sweep below, so each is
    // stepped by reference, even when a step grows the list.
    for (size_t i = 0; i < running_.size(); ++i) {
        // Frames lie apart on the heap: ask early for the state of the one after next.
        if (i + 2 < running_.size()) __builtin_prefetch(running_[i + 2].get());
        Frame& f = *running_[i];
        if (f.status == Status::Running && Ready(f)) Step(f);
    }
    if (!halted_) return;
    halted_ = false;
    std::erase_if(running_, [](const FramePtr& f) {
        if (f->status == Status::Running) return false;
        f->listed = false;
        return true;
    });
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (auto& f : running_)
        if (f->status == Status::Running) ++n;
    return n;
}
