// One frame of the run scene with the crowd at its largest on the track: 150
// members running, leaning and shooting, and 60 bullets in flight, with every
// subsystem stepping and no window. Reports the time per 60 Hz frame and the
// heap allocations per frame once the pools are filled (the target is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "CrowdScene.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

void BM_RunFrameCrowd150(benchmark::State& state) {
    CrowdScene scene;
    if (!stepCountingAllocations(state, scene, true)) return;
    state.counters["members"] = static_cast<double>(scene.guns.size());
    state.counters["bullets"] = static_cast<double>(scene.inFlight());
}
BENCHMARK(BM_RunFrameCrowd150)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// How the frame grows with the crowd: N members and 0.4 bullets a member in
// flight. `per_member` is the frame's time divided by N; a step that grows
// linearly keeps it flat (the bullets once met each other: quadratic).
void BM_RunFrameCrowdScale(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    CrowdScene scene(members, members * 2 / 5);
    if (!stepCountingAllocations(state, scene, true)) return;
    state.counters["bullets"] = static_cast<double>(scene.inFlight());
    state.counters["per_member"] = benchmark::Counter(static_cast<double>(members),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const auto& stats = scene.app->world().system<engine::PhysicsSystem>().lastStepStats();
    state.counters["overlaps"] = static_cast<double>(stats.overlaps);
    state.counters["candidates"] = static_cast<double>(stats.candidatePairs);
}
BENCHMARK(BM_RunFrameCrowdScale)->Arg(150)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The same frames a fixed number of times, for instruction counts that repeat
// from run to run (valgrind --tool=callgrind, scripts/bench-instructions).
BENCHMARK(BM_RunFrameCrowdScale)->Name("BM_RunFrameCrowdScaleCounted")->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same frame's draw lists, as the renderer builds them before any GL call:
// batched meshes, shadows, particles and the interface's items (no window).
// Frames step between builds so the lists change as in play; only the build
// is timed. The description keeps its buffers, so a steady build allocates nothing.
void BM_BuildFrameCrowd150(benchmark::State& state) {
    CrowdScene scene;
    if (!scene.build(true)) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    engine::World& w = scene.app->world();
    engine::FrameBuilder builder;
    engine::FrameDescription frame;
    auto build = [&] {
        builder.build(w, engine::FrameBuilder::mainCameraView(w, 1080, 1920), 1080, 1920, frame);
    };
    build();
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.step();
        const uint64_t before = g_allocations.load();
        state.ResumeTiming();
        build();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["instances"] = static_cast<double>(frame.instances.size());
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_BuildFrameCrowd150)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
