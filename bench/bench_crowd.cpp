// One frame of the run scene with the crowd at its largest on the track: 150
// members running, leaning and shooting, and 60 bullets in flight, with every
// subsystem stepping and no window. Reports the time per 60 Hz frame and the
// heap allocations per frame once the pools are filled (the target is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "CrowdScene.h"

namespace {

void BM_RunFrameCrowd150(benchmark::State& state) {
    CrowdScene scene;
    if (!scene.build(true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state) scene.step();
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["members"] = static_cast<double>(scene.guns.size());
    state.counters["bullets"] = static_cast<double>(scene.inFlight());
}
BENCHMARK(BM_RunFrameCrowd150)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
