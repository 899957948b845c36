#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <exception>
#include <new>

using namespace routine_detail;

namespace {

// Blocks allocated whose routine has not yet been handed out. A coroutine call
// allocates its frame, copies its parameters and then asks for its return
// object, so the newest is the one being made; a parameter's copy that itself
// calls a routine nests, hence the chain.
thread_local State* g_pending = nullptr;

void FreeBlock(State* s) {
    ClearWait(*s);
    s->~State();
    ::operator delete(s);
}

} // namespace

namespace routine_detail {

void ClearWait(State& s) {
    switch (s.wait) {
    case WaitKind::Until:
        s.until = nullptr;
        break;
    case WaitKind::Join:
    case WaitKind::Run:
        if (State* t = s.target) {
            s.target = nullptr;
            std::erase(t->joiners, &s);
            t->Release();
        }
        break;
    default:
        break;
    }
    s.wait = WaitKind::None;
}

void State::Free() {
    // Destroying the frame ends in operator delete below, which frees the block.
    if (frameAlive)
        frame().destroy();
    else
        FreeBlock(this);
}

} // namespace routine_detail

void* Routine::promise_type::operator new(std::size_t size) {
    void* block = ::operator new(sizeof(State) + size);
    State* s = new (block) State;
    s->pendingBelow = g_pending;
    g_pending = s;
    return s + 1;
}

void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept {
    State* s = static_cast<State*>(frame) - 1;
    if (g_pending == s) g_pending = s->pendingBelow; // a parameter's copy threw
    s->frameAlive = false;
    if (s->refs == 0) FreeBlock(s);
}

Routine Routine::promise_type::get_return_object() {
    State* s = g_pending;
    auto h = coro::coroutine_handle<promise_type>::from_promise(*this);
    // The awaiters find the state from the frame's address, as the frame the
    // allocator handed out; a compiler that placed frames otherwise, or made
    // one without the allocator, would break that.
    if (!s || h.address() != s + 1) {
        Log::Error("a routine's frame does not start where its allocator put it");
        std::abort();
    }
    g_pending = s->pendingBelow;
    s->pendingBelow = nullptr;
    return Routine(s);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an exception");
    }
}

bool Routine::running() const {
    return state_.get() && state_->status == Status::Running;
}
bool Routine::finished() const {
    return state_.get() && state_->status == Status::Finished;
}

bool RoutineHandle::running() const {
    return state_.get() && state_->run == run_ && state_->status == Status::Running;
}
bool RoutineHandle::finished() const {
    return state_.get() && state_->status == Status::Finished;
}

ConditionAwaiter WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
ConditionAwaiter WaitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

namespace {
void AwaitTarget(coro::coroutine_handle<Routine::promise_type> h, WaitKind kind, State* target) {
    State& s = State::Of(h);
    s.wait = kind;
    s.target = target;
    target->Retain();
}
} // namespace

void JoinAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
    AwaitTarget(h, WaitKind::Join, target.state_.get());
}
JoinAwaiter operator co_await(RoutineHandle handle) {
    return {std::move(handle)};
}

void RoutineAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
    AwaitTarget(h, WaitKind::Run, routine.state_.get());
}
RoutineAwaiter operator co_await(Routine routine) {
    return {std::move(routine)};
}
