// Cost of one frame of the world loop, and what a steady frame allocates.
// Each benchmark reports "allocs/step": heap allocations per World::step once
// the world has settled (the design asks for none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Ticker : public engine::Component {
public:
    void update() override { ++ticks; }
    void fixedUpdate() override { ++fixedTicks; }
    uint64_t ticks = 0, fixedTicks = 0;
};

engine::Routine everyFrame(uint64_t& n) {
    for (;;) {
        ++n;
        co_await engine::nextFrame();
    }
}

// Times `state`'s loop of steps and reports the allocations it made.
void runSteps(benchmark::State& state, engine::World& world) {
    for (int i = 0; i < 120; ++i) world.step(kFrame); // settle: starts, first growth of lists
    const uint64_t before = g_allocations.load();
    for (auto _ : state) world.step(kFrame);
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_WorldStepEmpty(benchmark::State& state) {
    engine::World world;
    runSteps(state, world);
}
BENCHMARK(BM_WorldStepEmpty);

void BM_WorldStep1000(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) world.createObject("Obj" + std::to_string(i))->addComponent<Ticker>();
    runSteps(state, world);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorldStep1000);

// The same 1,000 components in a tree ten deep, to show the hierarchy costs
// nothing per frame.
void BM_WorldStep1000Nested(benchmark::State& state) {
    engine::World world;
    for (int r = 0; r < 100; ++r) {
        engine::Transform* parent = nullptr;
        for (int d = 0; d < 10; ++d) {
            auto* o = world.createObject("N", parent);
            o->addComponent<Ticker>();
            parent = &o->transform();
        }
    }
    runSteps(state, world);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorldStep1000Nested);

// 1,000 components each with a repeating call (a closure too big for the
// small-buffer of std::function) and a coroutine resumed every frame.
void BM_WorldStepTimersAndRoutines(benchmark::State& state) {
    engine::World world;
    std::vector<uint64_t> counts(1000);
    for (int i = 0; i < 1000; ++i) {
        auto* t = world.createObject("T" + std::to_string(i))->addComponent<Ticker>();
        std::array<uint64_t, 6> payload{};
        uint64_t* slot = &counts[i];
        t->invokeRepeating("tick", 0.0, 0.05, [slot, payload] { *slot += 1 + payload[0]; });
        t->startCoroutine(everyFrame(counts[i]));
    }
    runSteps(state, world);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorldStepTimersAndRoutines);

} // namespace

BENCHMARK_MAIN();
