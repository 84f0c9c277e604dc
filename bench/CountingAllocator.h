#pragma once
// Replaces the global allocator of one benchmark program with a counting one,
// so a benchmark can report heap allocations per step (a steady frame must
// make none). Include it in exactly one file of a program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

inline std::atomic<uint64_t> g_allocations{0};

// GCC takes the free() below for a mismatch with the new it replaces.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// Builds the scene (a failure skips the benchmark with the scene's error),
// then steps it once an iteration and reports the heap allocations a frame.
// False when it was skipped, so the caller adds no counters of its own.
template <class Scene, class... BuildArgs>
bool stepCountingAllocations(benchmark::State& state, Scene& scene, BuildArgs&&... buildArgs) {
    if (!scene.build(std::forward<BuildArgs>(buildArgs)...)) {
        state.SkipWithError(scene.error.c_str());
        return false;
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state) scene.step();
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    return true;
}
