// Tween and animator steps at crowd scale, with allocations counted by a
// replaced global operator new: a steady step must report zero.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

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
            tw = Tween::to(world, [f] { return *f; }, [f](float v) { *f = v; }, 1.0f, d).setTarget(o);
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

// The gun in a crowd member's hand, fired by the shooting state's event.
struct BenchGun : Component {
    int shots = 0;
    void shooting() { ++shots; }
    static void describe(TypeBuilder<BenchGun>& t) { t.op("shooting", &BenchGun::shooting); }
};

// 1,000 crowd members of eight parts each on the character controller, half
// running and leaning, half shooting, every one posing every frame.
void BM_AnimatorStep1000(benchmark::State& state) {
    ComponentRegistry::instance().add<BenchGun>("BenchGun");
    World world;
    AnimatorSystem& animators = AnimatorSystem::of(world);
    animators.setContentRoot(BR_CONTENT_DIR);
    const char* parts[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Gun", "Hat"};
    std::vector<Animator*> crowd;
    for (int i = 0; i < 1000; ++i) {
        auto* o = world.createObject("member");
        auto* body = world.createObject(parts[0], &o->transform());
        for (int p = 1; p < 8; ++p) {
            auto* part = world.createObject(parts[p], &body->transform());
            if (p == 6) part->addComponent<BenchGun>();
        }
        auto* a = o->addComponent<Animator>();
        a->controller.name = "Character";
        crowd.push_back(a);
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
        if (i % 2) {
            crowd[i]->setFloat("Speed", 1);
            crowd[i]->setBool("isMoveLeft", i % 4 == 1);
        } else {
            crowd[i]->setTrigger("shoot");
        }
    }
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 30; ++i) animators.animate(dt); // past the blends
    const uint64_t before = g_allocations.load();
    for (auto _ : state) animators.animate(dt);
    const uint64_t allocs = g_allocations.load() - before;
    state.counters["animators"] = static_cast<double>(animators.animatorCount());
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorStep1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
