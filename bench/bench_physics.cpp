// Cost of the contact step and of particle simulation, and what a steady step
// allocates. "allocs/step" counts heap allocations per timed step once the
// scene has settled (the design asks for none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/ContactStepScene.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

using contactStepScene::kStep;
using contactStepScene::kTrack;

struct Level {
    engine::World world;
    std::vector<engine::Transform*> movers;
    engine::PhysicsSystem* physics = nullptr;

    // 2,000 static boxes (hazards, pads, walls) along the track, as triggers
    // and solids, under one level root as a template builds them.
    explicit Level(bool crowded) {
        engine::Random rnd(42);
        engine::GameObject* level = world.createObject("Level");
        for (int i = 0; i < 2000; ++i) {
            engine::GameObject* o = world.createObject("obstacle", &level->transform());
            o->transform().setLocalPosition({rnd.range(-5.0f, 5.0f), 0.5f, rnd.range(0.0f, kTrack)});
            o->transform().setLocalEulerAngles({0, rnd.range(0.0f, 90.0f), 0});
            auto* box = o->addComponent<engine::BoxCollider>();
            box->size = {rnd.range(0.5f, 2.0f), 1.0f, rnd.range(0.5f, 1.5f)};
            box->isTrigger = i % 4 != 0;
        }
        // 1,000 crowd members with a body each, under the crowd holder: spread
        // along the whole track, or packed in a running crowd 10 by 25 units.
        engine::GameObject* crowd = world.createObject("Crowd");
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* m = world.createObject("member", &crowd->transform());
            const float z = crowded ? rnd.range(0.0f, 25.0f) : rnd.range(0.0f, kTrack);
            m->transform().setLocalPosition({rnd.range(-4.5f, 4.5f), 0.9f, z});
            auto* c = m->addComponent<engine::CapsuleCollider>();
            c->radius = 0.3f;
            c->height = 1.8f;
            m->addComponent<engine::Rigidbody>()->isKinematic = true;
            movers.push_back(&m->transform());
        }
        physics = &world.system<engine::PhysicsSystem>();
    }

    void step() {
        for (auto* t : movers) {
            Vec3 p = t->localPosition();
            p.z += kStep;
            if (p.z > kTrack) p.z -= kTrack;
            t->setLocalPosition(p);
        }
        physics->afterFixedStep(engine::World::kFixedDeltaTime);
    }
};

void runContactSteps(benchmark::State& state, bool crowded) {
    Level level(crowded);
    for (int i = 0; i < 100; ++i) level.step(); // settle: first sort, tables grown
    size_t contacts = 0, candidates = 0, overlaps = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        level.step();
        const auto& s = level.physics->lastStepStats();
        contacts += s.contacts;
        candidates += s.candidatePairs;
        overlaps += s.overlaps;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / n);
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / n);
    state.counters["candidates/step"] = benchmark::Counter(static_cast<double>(candidates) / n);
    state.counters["overlaps"] = benchmark::Counter(static_cast<double>(overlaps) / n);
}

// 1,000 moving capsules against 2,000 static boxes spread along a 300-unit
// track: one fixed step (moving every capsule, then the contact step).
void BM_ContactStep(benchmark::State& state) { runContactSteps(state, false); }
BENCHMARK(BM_ContactStep)->Unit(benchmark::kMicrosecond);

// The same thousand packed into one running crowd, touching one another.
void BM_ContactStepCrowd(benchmark::State& state) { runContactSteps(state, true); }
BENCHMARK(BM_ContactStepCrowd)->Unit(benchmark::kMicrosecond);

// 50 looping effects of 200 live particles each, one frame of simulation.
void BM_ParticleStep(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* o = world.createObject("fx");
        o->setActive(false);
        auto* e = o->addComponent<engine::ParticleEmitter>();
        e->looping = true;
        e->count = 200;
        e->lifetime = 1.0f;
        e->gravity = 9.8f;
        o->setActive(true);
    }
    auto& particles = world.system<engine::ParticleSystem>();
    for (int i = 0; i < 120; ++i) particles.animate(1.0 / 60.0);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) particles.animate(1.0 / 60.0);
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) / n);
    state.counters["particles"] = benchmark::Counter(static_cast<double>(particles.liveParticles()));
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
