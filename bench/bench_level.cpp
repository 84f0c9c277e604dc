// A whole level played by the bot, headless, with a crowd of 100 from the
// start: the run down the track, the siege (or the chest) and the result
// screens, every subsystem stepping. Reports how many times faster than real
// time the level is simulated on one core (target: 300 or more), for the
// templates of levels 1, 10 and 22.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "app/Autoplay.h"
#include "app/EngineBridge.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/Content.h"
#include "engine/store/KeyValueStore.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/playerManager.h"
#include "game/run/GameManager.h"

namespace {

constexpr int kCrowd = 100;

// Joins allies to the crowd until it has kCrowd members, set out behind the player.
void growCrowd(Application& app) {
    GameManager* run = GameManager::instancerManager.get();
    playerManager* player = playerManager::instance.get();
    if (!run || !player || !run->parentAllPlayer) return;
    engine::World& w = app.world();
    const engine::Vec3 base = player->transform().position();
    for (int i = run->crowdCount(); i < kCrowd; ++i) {
        auto* o = w.system<engine::Content>().instantiate("Prefabs/Ally", &run->gameObject().transform());
        const float x = (static_cast<float>(i % 10) - 4.5f) * 0.7f;
        const float z = -static_cast<float>(i / 10) * 0.7f;
        o->transform().setPosition(base + engine::Vec3(x, 0, z));
        o->getComponent<allyPlayer>()->onTriggerEnter(*player->capsule);
    }
}

void BM_LevelCrowd100(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    double simulated = 0, real = 0, startUp = 0;
    int crowdAtCastle = 0;
    std::string outcome;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = std::filesystem::temp_directory_path() / ("br-bench-level-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        {
            // The template of this level number, reached in order with no bonus level won.
            auto store = engine::KeyValueStore::open(dir / "progress.db");
            store->setInt("level", levelNumber - 1);
            store->setInt("saveLevelBonus", levelNumber);
            store->setInt("isFinishWaitTimeDaily", 1);
        }
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.scene = "SampleScene";
        o.contentDir = BR_SOURCE_CONTENT_DIR;
        auto app = std::make_unique<Application>(o);
        std::string error;
        // Start-up (the scene, the sound bank's clips) is reported on its own.
        const auto started = std::chrono::steady_clock::now();
        const bool up = app->start(error);
        startUp += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!up) {
            state.SkipWithError(error.c_str());
            return;
        }
        bridge::setScreenSize(app->world(), 1080, 1920);
        // As --autoplay runs it: no one draws, so parts of meshes only are not posed.
        engine::AnimatorSystem::of(app->world()).setPosesDrawn(false);
        Autoplay bot(*app);
        bot.onRunStart = [&] { growCrowd(*app); };
        nlohmann::ordered_json report;
        const double t0 = app->world().time();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = bot.run(1, report);
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(report.value("error", "the bot stopped").c_str());
            return;
        }
        simulated += app->world().time() - t0;
        real += std::chrono::duration<double>(end - start).count();
        const auto& s = report["snapshots"][0];
        crowdAtCastle = s["crowdAtCastle"].get<int>();
        outcome = s["outcome"].get<std::string>();
        app.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = simulated / real;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["crowdAtCastle"] = crowdAtCastle;
    state.counters["start_ms"] = 1000.0 * startUp / static_cast<double>(state.iterations());
    state.SetLabel("level " + std::to_string(levelNumber) + " " + outcome);
}
BENCHMARK(BM_LevelCrowd100)->Arg(1)->Arg(10)->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
