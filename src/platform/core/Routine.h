// Routines: C++20 coroutines run by the world on behalf of a behaviour.
//
//   Routine Bow::Recharging(float t) {
//       isRecharged = false;
//       co_await Wait(t);          // seconds of scaled game time
//       isRecharged = true;
//   }
//   StartRoutine(Recharging(rechargingTime));
//
// A Routine is a shared reference to one coroutine frame; the frame is freed
// when nothing refers to it any more (the world holds one while it runs).
// Write routines as functions or member functions: parameters are copied into
// the frame, while the captures of a coroutine lambda die with the lambda.
#pragma once

#include "platform/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Behaviour;
class RoutineScheduler;

namespace routine_detail {

enum class WaitKind { None, Seconds, RealSeconds, Frames, Until, Join, Run };
enum class Status { NotStarted, Running, Stopped, Finished };

struct Frame;

// `until` is set only for Until, `target` only for Join and Run.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::shared_ptr<Frame> target; // Join and Run
    std::function<bool()> until;
};

// Shared by the scheduler's list, routines and handles; the scheduler steps it
// by reference and asks for a shared pointer only when another routine joins it.
// What each frame's resume pass reads comes first, so it shares a cache line.
struct Frame : std::enable_shared_from_this<Frame> {
    coro::coroutine_handle<> handle;
    Status status = Status::NotStarted;
    bool executing = false;
    bool listed = false;     // in the scheduler's list
    int64_t suspendedAt = 0; // frame number of the last suspension
    double until = 0;        // end of a Seconds / RealSeconds wait
    WaitRequest wait;
    Behaviour* owner = nullptr;
    uint64_t run = 0;   // bumped by every start; handles name one run
    uint64_t order = 0; // resume order within a frame
    std::vector<std::weak_ptr<Frame>> joiners;
    ~Frame();
};

} // namespace routine_detail

class Routine {
public:
    struct promise_type {
        routine_detail::Frame* frame = nullptr;
        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    bool valid() const { return frame_ != nullptr; }
    bool running() const;
    bool finished() const;

private:
    friend class RoutineScheduler;
    friend struct RoutineAwaiter;
    explicit Routine(std::shared_ptr<routine_detail::Frame> f) : frame_(std::move(f)) {}
    std::shared_ptr<routine_detail::Frame> frame_;
};

// Names one run of a routine: stopping through an old handle leaves a later run alone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool valid() const { return frame_ != nullptr; }
    // True while this run is going (not finished, stopped or ended with its owner).
    bool running() const;
    bool finished() const;

private:
    friend class RoutineScheduler;
    friend struct JoinAwaiter;
    RoutineHandle(std::shared_ptr<routine_detail::Frame> f, uint64_t run)
        : frame_(std::move(f)), run_(run) {}
    std::shared_ptr<routine_detail::Frame> frame_;
    uint64_t run_ = 0;
};

// A wait for time or frames; plain data, so awaiting it costs two stores.
struct WaitAwaiter {
    routine_detail::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        routine_detail::WaitRequest& w = h.promise().frame->wait;
        w.kind = kind;
        w.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// A wait for a condition, checked once per frame from the next frame on.
struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
        routine_detail::WaitRequest& w = h.promise().frame->wait;
        w.kind = routine_detail::WaitKind::Until;
        w.until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time; 0 resumes on the next frame.
inline WaitAwaiter Wait(double seconds) {
    return {routine_detail::WaitKind::Seconds, seconds};
}
// Waits seconds of real time, unaffected by the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {routine_detail::WaitKind::RealSeconds, seconds};
}
// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {routine_detail::WaitKind::Frames, 0};
}
// Resumes in the first later frame in which `condition` holds.
ConditionAwaiter WaitUntil(std::function<bool()> condition);
ConditionAwaiter WaitWhile(std::function<bool()> condition);

// `co_await handle` waits until that routine has finished.
struct JoinAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.valid() || target.finished(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
JoinAwaiter operator co_await(RoutineHandle handle);

// `co_await routine` runs it on the same owner and waits until it has finished.
struct RoutineAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return !routine.valid() || routine.finished(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
RoutineAwaiter operator co_await(Routine routine);
