// Routines: C++20 coroutines run by the world on behalf of a behaviour.
//
//   Routine Bow::Recharging(float t) {
//       isRecharged = false;
//       co_await Wait(t);          // seconds of scaled game time
//       isRecharged = true;
//   }
//   StartRoutine(Recharging(rechargingTime));
//
// A Routine is a counted reference to one routine; the world holds one while
// it runs. Its coroutine frame (locals and copied parameters) is freed when it
// finishes or when nothing refers to it any more; its state, which old
// Routine and RoutineHandle values still read, lives as long as they do.
// Write routines as functions or member functions: parameters are copied into
// the frame, while the captures of a coroutine lambda die with the lambda.
#pragma once

#include "platform/core/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Behaviour;
class RoutineScheduler;

namespace routine_detail {

enum class WaitKind : uint8_t { None, Frames, Seconds, RealSeconds, Until, Join, Run };
enum class Status : uint8_t { NotStarted, Running, Stopped, Finished };

// A routine's state, allocated in one block with its coroutine frame, just in
// front of it (the frame starts where the state ends). The frame may be freed
// first, when the routine finishes; the state goes with the last reference.
// What a resume reads comes last, next to the frame's start.
struct alignas(16) State {
    std::function<bool()> until; // Until
    State* target = nullptr;     // Join and Run; holds a reference
    std::vector<State*> joiners; // waiting in a Join on this one; they unlist themselves
    Behaviour* owner = nullptr;
    uint64_t run = 0;              // bumped by every start; handles name one run
    State* pendingBelow = nullptr; // allocated, frame not yet handed out (see Routine.cpp)
    uint32_t refs = 0;
    uint32_t slot = 0; // its place in the scheduler's list, while listed
    bool frameAlive = true;
    bool listed = false;

    bool executing = false;
    Status status = Status::NotStarted;
    WaitKind wait = WaitKind::None;
    double seconds = 0; // asked for by a Seconds / RealSeconds wait

    static State& Of(coro::coroutine_handle<> h) { return *(static_cast<State*>(h.address()) - 1); }
    // Only while frameAlive.
    coro::coroutine_handle<> frame() {
        return coro::coroutine_handle<>::from_address(static_cast<void*>(this + 1));
    }
    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) Free();
    }
    void Free();
};

// Ends the wait the routine is in, letting go of what it held.
void ClearWait(State& s);

// A counted pointer to a State.
class StateRef {
public:
    StateRef() = default;
    explicit StateRef(State* s) : s_(s) {
        if (s_) s_->Retain();
    }
    StateRef(const StateRef& o) : StateRef(o.s_) {}
    StateRef(StateRef&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    StateRef& operator=(StateRef o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~StateRef() {
        if (s_) s_->Release();
    }
    State* get() const { return s_; }
    State* operator->() const { return s_; }

private:
    State* s_ = nullptr;
};

} // namespace routine_detail

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    bool valid() const { return state_.get() != nullptr; }
    bool running() const;
    bool finished() const;

private:
    friend class RoutineScheduler;
    friend struct RoutineAwaiter;
    explicit Routine(routine_detail::State* s) : state_(s) {}
    routine_detail::StateRef state_;
};

// Names one run of a routine: stopping through an old handle leaves a later run alone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool valid() const { return state_.get() != nullptr; }
    // True while this run is going (not finished, stopped or ended with its owner).
    bool running() const;
    bool finished() const;

private:
    friend class RoutineScheduler;
    friend struct JoinAwaiter;
    RoutineHandle(routine_detail::State* s, uint64_t run) : state_(s), run_(run) {}
    routine_detail::StateRef state_;
    uint64_t run_ = 0;
};

// A wait for time or frames; plain data, so awaiting it costs two stores.
struct WaitAwaiter {
    routine_detail::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        routine_detail::State& s = routine_detail::State::Of(h);
        s.wait = kind;
        s.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// A wait for a condition, checked once per frame from the next frame on.
struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
        routine_detail::State& s = routine_detail::State::Of(h);
        s.wait = routine_detail::WaitKind::Until;
        s.until = std::move(condition);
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
