// The base map in the real construction scene: a steady frame with the
// countdown running (which must allocate nothing between its one-second
// steps), a frame of panning and pinching, and opening the buildings pop-up
// (seven cards built from their template).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/construction/buildManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BaseScene {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_construction_" + std::to_string(::getpid()));
    std::unique_ptr<Application> app;

    BaseScene() {
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 1;
        o.clock = "2026-12-23T09:30:00";
        o.scene = "SceneConstruction";
        o.contentDir = BR_CONTENT_DIR;
        app = std::make_unique<Application>(o);
        std::string error;
        if (!app->start(error)) throw std::runtime_error(error);
        step(60);
    }
    ~BaseScene() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) app->world().step(kFrame);
    }
    engine::Input& input() { return app->world().system<engine::Input>(); }
};

// Frames between countdown steps: the map, the counters, the music.
void BM_BaseSteadyFrame(benchmark::State& state) {
    BaseScene s;
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        // Count only frames without a countdown step (its text changes once a second).
        const double t = s.app->world().time();
        const bool tick = static_cast<int>(t + kFrame) != static_cast<int>(t);
        const uint64_t before = g_allocations.load();
        s.step(1);
        if (!tick) {
            allocs += g_allocations.load() - before;
            ++frames;
        }
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BaseSteadyFrame)->Unit(benchmark::kMicrosecond);

// A frame of two fingers pinching while the camera clamps to the map.
void BM_BasePinchFrame(benchmark::State& state) {
    BaseScene s;
    s.input().touchBegan(0, {400, 960});
    s.input().touchBegan(1, {680, 960});
    s.step(1);
    float d = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        d = d > 200 ? 0 : d + 2;
        s.input().touchMoved(0, {400 - d, 960});
        s.input().touchMoved(1, {680 + d, 960});
        s.step(1);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BasePinchFrame)->Unit(benchmark::kMicrosecond);

// Opening the pop-up: seven cards from their template, drawn from the profile.
void BM_BaseOpenPopup(benchmark::State& state) {
    BaseScene s;
    buildManager* m = buildManager::instance.get();
    if (!m) throw std::runtime_error("no buildManager");
    for (auto _ : state) {
        m->eventOpenClosePanelUpgrade(true);
        state.PauseTiming();
        m->eventOpenClosePanelUpgrade(false);
        s.step(1); // the old cards go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BaseOpenPopup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
