// Tween and animator steps at crowd scale, with allocations counted by a
// replaced global operator new: a steady step must report zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// 10,000 endless tweens of the kinds the game runs at once: local moves
// (formation walks, obstacle cycles), world moves (coin flights), rotations
// (pendulums, hammers), scales (pop-ups, pulsing balls) and floats (fills).
void BM_TweenUpdate(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::of(world);
    constexpr int kTweens = 10000;
    tweens.reserve(kTweens);
    std::vector<GameObject*> objects;
    std::vector<float> fills(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        auto* o = world.createObject("o");
        objects.push_back(o);
        Transform& t = o->transform();
        const float d = 0.5f + 0.001f * static_cast<float>(i % 1000);
        Tween tw;
        switch (i % 5) {
        case 0: tw = Tween::localMove(t, Vec3(1, 2, 3), d); break;
        case 1: tw = Tween::moveTo(t, Vec3(-1, 0, 5), d).setEase(Ease::OutBack); break;
        case 2: tw = Tween::localRotate(t, Vec3(0, 0, -50), d).setEase(Ease::OutBounce); break;
        case 3: tw = Tween::scaleTo(t, 1.5f, d).setEase(Ease::InOutElastic); break;
        case 4: {
            float* f = &fills[i];
            tw = Tween::to([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, d).setTarget(o);
            break;
        }
        }
        tw.setLoops(-1, LoopType::Yoyo);
    }
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 3; ++i) tweens.animate(dt); // admitted and started
    const uint64_t before = g_allocations.load();
    for (auto _ : state) tweens.animate(dt);
    const uint64_t allocs = g_allocations.load() - before;
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
