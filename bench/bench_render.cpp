// Rendering: a crowd of 1,000 characters of eight parts each with UI on top,
// drawn in a real 540 x 960 window (Xvfb and Mesa's software rasteriser
// under scripts/bench), batched and instanced, with one draw call per part,
// and as copies of each mesh a few dozen a draw (the browser's way). Reported per frame: draw calls, triangles, the CPU time to
// build and submit the frame (collecting, batching, GL calls; until the
// calls return) and the whole frame time (until the picture is finished).
//
// The program runs twice: first with GL calls made directly (Mesa's
// software rasteriser then transforms and sets up every triangle inside the
// draw calls, on this thread), then again with Mesa's GL thread, where the
// calls return once recorded and that work runs on the driver's own thread,
// as it would on a graphics card. The label of each line says which.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
const char* g_mode = "direct GL";

struct Scene {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    std::vector<Transform*> members;
    std::string error;
};

void part(World& w, GameObject* parent, const char* name, MeshShape shape, Vec3 size, Vec3 pos, Color c,
          bool shadow = false) {
    GameObject* o = w.createObject(name, &parent->transform());
    o->transform().setLocalPosition(pos);
    auto* r = o->addComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->color = c;
    r->castShadow = shadow;
}

// The crowd's member: the same eight parts the game's characters have.
void character(World& w, GameObject* parent, Vec3 at, Color body) {
    GameObject* c = w.createObject("Member", &parent->transform());
    c->transform().setLocalPosition(at);
    const Color skin{1.0f, 0.8f, 0.6f, 1}, legs{0.22f, 0.28f, 0.31f, 1};
    part(w, c, "Body", MeshShape::Capsule, {0.34f, 0.56f, 0.34f}, {0, 0.5f, 0}, body, true);
    part(w, c, "Head", MeshShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 0.95f, 0}, skin);
    part(w, c, "ArmL", MeshShape::Box, {0.09f, 0.34f, 0.09f}, {-0.23f, 0.55f, 0}, body);
    part(w, c, "ArmR", MeshShape::Box, {0.09f, 0.34f, 0.09f}, {0.23f, 0.55f, 0}, body);
    part(w, c, "LegL", MeshShape::Box, {0.11f, 0.3f, 0.11f}, {-0.09f, 0.15f, 0}, legs);
    part(w, c, "LegR", MeshShape::Box, {0.11f, 0.3f, 0.11f}, {0.09f, 0.15f, 0}, legs);
    part(w, c, "Hat", MeshShape::Cone, {0.26f, 0.22f, 0.26f}, {0, 1.18f, 0}, {1, 0.84f, 0.2f, 1});
    part(w, c, "Pack", MeshShape::Cylinder, {0.16f, 0.22f, 0.16f}, {0, 0.55f, -0.2f}, {0.55f, 0.43f, 0.39f, 1});
}

GameObject* uiObject(World& w, GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* o = w.createObject(name, &parent->transform());
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
}

void buildUi(World& w) {
    GameObject* root = w.createObject("Canvas");
    root->addComponent<Canvas>();
    GameObject* top = uiObject(w, root, "Top", {0.5f, 1}, {1000, 220}, {0, -150});
    top->addComponent<Image>()->sprite.name = "panel";
    auto* title = uiObject(w, top, "Title", {0.5f, 0.5f}, {900, 140}, {0, 0})->addComponent<Text>();
    title->text = "LEVEL 12";
    title->fontSize = 96;
    title->alignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = uiObject(w, root, "Slot", {0, 1}, {220, 90}, {150.0f + 250 * i, -330});
        auto* img = slot->addComponent<Image>();
        img->sprite.name = "panel";
        img->color = Color{0, 0, 0, 0.4f};
        uiObject(w, slot, "Icon", {0, 0.5f}, {70, 70}, {45, 0})->addComponent<Image>()->sprite.name = i % 2 ? "key" : "coin";
        auto* t = uiObject(w, slot, "Count", {0.5f, 0.5f}, {120, 80}, {40, 0})->addComponent<Text>();
        t->text = std::to_string(1250 * (i + 1));
        t->fontSize = 48;
        t->color = Color{1, 1, 1, 1};
    }
    GameObject* bar = uiObject(w, root, "Bar", {0.5f, 0}, {800, 50}, {0, 160});
    bar->addComponent<Image>()->sprite.name = "bar";
    auto* fill = uiObject(w, bar, "Fill", {0.5f, 0.5f}, {800, 50}, {0, 0})->addComponent<Image>();
    fill->sprite.name = "bar";
    fill->color = Color{0.1f, 0.8f, 1, 1};
    fill->fillMethod = FillMethod::Horizontal;
    fill->setFillAmount(0.6f);
    auto* hint = uiObject(w, root, "Hint", {0.5f, 0}, {1000, 100}, {0, 280})->addComponent<Text>();
    hint->text = "Hold and drag to run";
    hint->fontSize = 56;
    hint->alignment = TextAnchor::MiddleCenter;
    hint->color = Color{1, 1, 1, 1};
}

Scene& scene() {
    static Scene s = [] {
        Scene s;
        s.window = std::make_unique<Window>();
        Window::Options wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.vsync = false;
        wo.resizable = false;
        if (!s.window->open(wo, s.error)) return s;
        s.renderer = std::make_unique<Renderer>();
        Renderer::Options ro;
        ro.spritesFile = std::string(BR_SOURCE_CONTENT_DIR) + "/sprites.json";
        std::vector<std::string> warnings;
        if (!s.renderer->init(ro, s.error, warnings)) return s;
        s.world = std::make_unique<World>();
        World& w = *s.world;
        w.system<Input>().setScreenSize(kWidth, kHeight);
        GameObject* cam = w.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 11, -9});
        cam->transform().setLocalEulerAngles({38, 0, 0});
        cam->addComponent<Camera>()->backgroundColor = Color{0.18f, 0.56f, 0.88f, 1};
        GameObject* ground = w.createObject("Ground");
        ground->transform().setLocalPosition({0, -0.1f, 20});
        auto* g = ground->addComponent<MeshRenderer>();
        g->size = {14, 0.2f, 60};
        g->color = Color{0.4f, 0.73f, 0.42f, 1};
        // A thousand members packed as a crowd is in the run: 25 abreast.
        GameObject* crowd = w.createObject("Crowd");
        for (int i = 0; i < 1000; ++i) {
            const float x = (static_cast<float>(i % 25) - 12.0f) * 0.5f + (i / 25 % 2 ? 0.25f : 0.0f);
            const float z = static_cast<float>(i / 25) * 0.45f;
            character(w, crowd, {x, 0, z}, i % 7 ? Color{0.12f, 0.53f, 0.9f, 1} : Color{0.9f, 0.22f, 0.21f, 1});
        }
        for (auto& c : crowd->transform().children()) s.members.push_back(&c->transform());
        buildUi(w);
        w.step(1.0 / 60.0);
        return s;
    }();
    return s;
}

// The crowd moves every frame, as it does when running.
void animate(Scene& s, int frame) {
    for (size_t i = 0; i < s.members.size(); ++i) {
        Vec3 p = s.members[i]->localPosition();
        p.y = 0.05f * std::sin(0.3f * static_cast<float>(frame) + static_cast<float>(i));
        s.members[i]->setLocalPosition(p);
    }
}

void runFrames(benchmark::State& state, bool instancing, bool copies = false) {
    Scene& s = scene();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    s.renderer->setInstancing(instancing);
    s.renderer->setCopies(copies);
    World& w = *s.world;
    const RenderView view = Renderer::mainCameraView(w, kWidth, kHeight);
    int frame = 0;
    double cpuMs = 0, buildMs = 0, totalSeconds = 0;
    uint64_t allocations = 0;
    Renderer::Stats last;
    // Warm-up: meshes uploaded, buffers grown, the driver's shaders built.
    for (int i = 0; i < 3; ++i) {
        s.renderer->render(w, view, kWidth, kHeight);
        glFinish();
    }
    for (auto _ : state) {
        animate(s, frame++);
        const auto t0 = std::chrono::steady_clock::now();
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        s.renderer->render(w, view, kWidth, kHeight);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        glFinish();
        s.window->swap();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        last = s.renderer->stats();
        cpuMs += last.buildMs + last.submitMs;
        buildMs += last.buildMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.SetLabel(g_mode);
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["instances"] = last.instances;
    state.counters["cpu_build_submit_ms"] = cpuMs / n;
    state.counters["cpu_build_ms"] = buildMs / n;
    state.counters["fps"] = n / std::max(1e-9, totalSeconds);
    // Made by the renderer's own frame (the driver's are not counted: it does not use operator new).
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

void BM_RenderCrowdBatched(benchmark::State& state) { runFrames(state, true); }
void BM_RenderCrowdOneDrawPerPart(benchmark::State& state) { runFrames(state, false); }
// Copies of each mesh a few dozen a draw call (the browser's way).
void BM_RenderCrowdCopies(benchmark::State& state) { runFrames(state, true, true); }

// Triangles of one character of eight parts (the budget is 300).
void BM_CharacterTriangles(benchmark::State& state) {
    Scene& s = scene();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    int tris = 0;
    for (auto _ : state) {
        tris = 0;
        for (auto& part : s.members.front()->children()) {
            Vec3 scale;
            const MeshRenderer* r = part->getComponent<MeshRenderer>();
            tris += static_cast<int>(MeshFactory::build(MeshFactory::keyFor(r->shape, r->size, scale)).triangleCount());
        }
        benchmark::DoNotOptimize(tris);
    }
    state.counters["triangles_per_character"] = tris;
}

} // namespace

// Three runs each, the best kept too: the software rasteriser shares the machine's cores.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_RenderCrowdBatched)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderCrowdOneDrawPerPart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderCrowdCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)
    ->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_CharacterTriangles)->Iterations(1);

int main(int argc, char** argv) {
    const char* threaded = std::getenv("mesa_glthread");
    const bool second = threaded && std::strcmp(threaded, "true") == 0;
    if (second) g_mode = "Mesa GL thread";
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (second || std::getenv("BR_BENCH_RENDER_ONCE")) return 0;
    // The same again with the driver on its own thread (read when the GL context is made).
    std::fflush(stdout);
    setenv("mesa_glthread", "true", 1);
    execv("/proc/self/exe", original.data());
    std::perror("bench_render: cannot run again with Mesa's GL thread");
    return 1;
}
