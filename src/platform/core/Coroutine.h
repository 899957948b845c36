// The coroutine library's types under one name, `coro`: from <coroutine> where
// the standard library has it, from <experimental/coroutine> where only that
// exists (the libc++ of the browser build's compiler).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace coro
#else
#include <experimental/coroutine>
namespace coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace coro
#endif
