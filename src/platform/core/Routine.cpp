#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <exception>

using namespace routine_detail;

Frame::~Frame() {
    if (handle) handle.destroy();
}

Routine Routine::promise_type::get_return_object() {
    auto f = std::make_shared<Frame>();
    f->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
    frame = f.get();
    return Routine(std::move(f));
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
    return frame_ && frame_->status == Status::Running;
}
bool Routine::finished() const {
    return frame_ && frame_->status == Status::Finished;
}

bool RoutineHandle::running() const {
    return frame_ && frame_->run == run_ && frame_->status == Status::Running;
}
bool RoutineHandle::finished() const {
    return frame_ && (frame_->status == Status::Finished);
}

ConditionAwaiter WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
ConditionAwaiter WaitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

void JoinAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
    WaitRequest r;
    r.kind = WaitKind::Join;
    r.target = target.frame_;
    h.promise().frame->wait = std::move(r);
}
JoinAwaiter operator co_await(RoutineHandle handle) {
    return {std::move(handle)};
}

void RoutineAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h) noexcept {
    WaitRequest r;
    r.kind = WaitKind::Run;
    r.target = routine.frame_;
    h.promise().frame->wait = std::move(r);
}
RoutineAwaiter operator co_await(Routine routine) {
    return {std::move(routine)};
}
