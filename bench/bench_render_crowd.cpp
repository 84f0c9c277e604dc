// The run scene as a player sees it at its busiest on the track: 150 crowd
// members running, leaning and shooting with 60 bullets in flight, drawn in a
// 540 x 960 window (Xvfb and Mesa's software rasteriser under scripts/bench).
// Reports draw calls of the whole frame (track, scenery, interface, crowd and
// bullets) and of the same frame with the crowd and its bullets hidden, so
// their share shows; the crowd's budget is 30.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <string>

#include "CountingAllocator.h"
#include "CrowdScene.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Shell {
    engine::Window window;
    engine::Renderer renderer;
    CrowdScene scene;
    std::string error;
    bool ok = false;
};

Shell& shell() {
    static Shell s;
    static bool built = [] {
        engine::Window::Options wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.vsync = false;
        wo.resizable = false;
        if (!s.window.open(wo, s.error)) return false;
        engine::Renderer::Options ro;
        ro.spritesFile = std::string(BR_SOURCE_CONTENT_DIR) + "/sprites.json";
        std::vector<std::string> warnings;
        if (!s.renderer.init(ro, s.error, warnings)) return false;
        if (!s.scene.build(true)) {
            s.error = s.scene.error;
            return false;
        }
        s.ok = true;
        return true;
    }();
    (void)built;
    return s;
}

int drawCalls(Shell& s) {
    engine::World& w = s.scene.app->world();
    const engine::RenderView view = engine::Renderer::mainCameraView(w, kWidth, kHeight);
    s.renderer.render(w, view, kWidth, kHeight);
    glFinish();
    return static_cast<int>(s.renderer.stats().drawCalls);
}

void BM_RenderRunCrowd150(benchmark::State& state) {
    Shell& s = shell();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    engine::World& w = s.scene.app->world();
    for (int i = 0; i < 3; ++i) drawCalls(s);
    double seconds = 0;
    int calls = 0;
    for (auto _ : state) {
        s.scene.step();
        const auto t0 = std::chrono::steady_clock::now();
        calls = drawCalls(s);
        s.window.swap();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The same frame without the crowd and its bullets.
    engine::GameObject* crowd = GameManager::instancerManager->parentAllPlayer.get();
    crowd->setActive(false);
    s.scene.bullets->setActive(false);
    const int without = drawCalls(s);
    crowd->setActive(true);
    s.scene.bullets->setActive(true);
    (void)w;
    state.counters["draw_calls"] = calls;
    state.counters["draw_calls_without_crowd"] = without;
    state.counters["crowd_draw_calls"] = calls - without;
    state.counters["render_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["bullets"] = s.scene.inFlight();
}
BENCHMARK(BM_RenderRunCrowd150)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace

BENCHMARK_MAIN();
