// The coroutine types the engine's timed sequences use. libc++ 13 (the web
// build's standard library) has them only as the pre-standard
// <experimental/coroutine>; everything else has <coroutine>.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
