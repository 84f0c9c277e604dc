#pragma once
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

// Whether this build may start threads. The browser build has none: a
// thread there throws, and with threads the page's loop would deadlock as it
// never blocks. Work that runs beside the game elsewhere runs in place there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Runs `work` on its own thread, or at once where there are none; either
// way the future gives its result (and rethrows what it threw).
template <class F>
std::future<std::invoke_result_t<std::decay_t<F>>> runInBackground(F&& work) {
    if constexpr (kHasThreads) {
        return std::async(std::launch::async, std::forward<F>(work));
    } else {
        std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(work));
        auto result = task.get_future();
        task();
        return result;
    }
}

// How many threads may share a batch of work (this one included).
inline unsigned workerCount(unsigned most) {
    if constexpr (!kHasThreads) return 1;
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : (n < most ? n : most);
}

} // namespace engine
