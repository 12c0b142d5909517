#pragma once

// The coroutine library under one name. Standard libraries that predate <coroutine> (the
// libc++ of emscripten's toolchain) have the same in <experimental/coroutine>, under
// std::experimental, where the compiler also looks for it.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
