// A run frame with a crowd of 150 on the track, without and with 30 machines
// cycling ahead of it (built from the game's own prefabs). The machines must
// add no allocation per frame: "allocs/frame" counts heap allocations once
// the cycles have run a few rounds.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/run/obsGunSpikes.h"

namespace {

// The content folder, from the working folder or one of its parents.
std::string contentDir() {
    namespace fs = std::filesystem;
    for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "content" / "Prefabs" / "Hammer.json")) return (p / "content").string();
        if (p == p.parent_path()) break;
    }
    return "content";
}

constexpr std::array<const char*, 6> kMachines = {"Prefabs/BallScale", "Prefabs/DualPendulums", "Prefabs/Hammer",
                                                  "Prefabs/SpikeSpin", "Prefabs/SpikeWall", "Prefabs/SpikeGun"};

void BM_RunFrameMachines(benchmark::State& state) {
    registerAllComponents();
    auto store = engine::KeyValueStore::inMemory();
    engine::Prefs::use(store.get());
    const int machines = static_cast<int>(state.range(0));
    {
        engine::World w;
        w.system<engine::PhysicsSystem>();
        w.system<engine::Content>().setContentDir(contentDir());

        auto* carrier = w.createObject("Crowd");
        carrier->addComponent<engine::Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 150; ++i) {
            auto* m = w.createObject("Member", &carrier->transform());
            m->setTag("Player");
            m->transform().setLocalPosition({-3.0f + 0.6f * static_cast<float>(i % 11), 0, -0.6f * static_cast<float>(i / 11)});
            auto* c = m->addComponent<engine::CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.9f;
            c->center = {0, 0.95f, 0};
        }
        auto* track = w.createObject("Obstacles");
        track->transform().setPosition({0, 0, 500}); // far ahead: the machines cycle, nobody touches them
        for (int i = 0; i < machines; ++i) {
            auto* o = w.system<engine::Content>().instantiate(kMachines[static_cast<size_t>(i) % kMachines.size()],
                                                              &track->transform());
            if (!o) {
                state.SkipWithError("a machine prefab did not build");
                return;
            }
            o->transform().setLocalPosition({0, 0, 20.0f * static_cast<float>(i)});
        }
        const double dt = 1.0 / 60.0;
        w.step(dt);
        if (obsGunSpikes* gun = obsGunSpikes::instance.get()) gun->actionObsGunSpikes.invoke();
        // A few rounds of every cycle, so the tween pool has grown to its size.
        for (int i = 0; i < 60 * 20; ++i) w.step(dt);

        const uint64_t before = g_allocations.load();
        int64_t frames = 0;
        for (auto _ : state) {
            carrier->transform().setPosition(carrier->transform().position() + engine::Vec3(0, 0, 0.001f));
            w.step(dt);
            ++frames;
        }
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
        state.counters["machines"] = machines;
    }
    engine::Prefs::use(nullptr);
}

} // namespace

BENCHMARK(BM_RunFrameMachines)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
