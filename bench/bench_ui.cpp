// Cost of the interface per frame: layout of a game-sized UI, the draw lists
// the renderer asks for, a hit test, and what each allocates once settled.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

GameObject* node(engine::World& w, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = w.createObject(name, &parent->transform());
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->apply();
    return o;
}

// Nine full-screen panels of 40 elements each (a button with a label, an
// icon, a bar), two of them shown, plus a grid of 24 cards; a second canvas
// on top. About 500 UI objects, as the game's run scene has.
struct UiScene {
    engine::World world;
    UiScene() {
        GameObject* root = world.createObject("Canvas");
        root->addComponent<engine::Canvas>();
        for (int p = 0; p < 9; ++p) {
            GameObject* panel = node(world, root, "Panel" + std::to_string(p), {0, 0}, {1080, 1920});
            panel->addComponent<engine::Image>();
            if (p == 1) panel->addComponent<engine::CanvasGroup>()->alpha = 0.9f;
            for (int i = 0; i < 10; ++i) {
                const Vec2 at(-400.0f + 90.0f * i, -800.0f + 170.0f * (i % 9));
                GameObject* b = node(world, panel, "Button" + std::to_string(i), at, {200, 90});
                b->addComponent<engine::Image>();
                b->addComponent<engine::Button>();
                node(world, b, "Label", {0, 0}, {200, 90})->addComponent<engine::Text>()->text = "BUTTON";
                node(world, panel, "Icon" + std::to_string(i), at + Vec2(0, 60), {60, 60})
                    ->addComponent<engine::Image>();
                auto* bar = node(world, panel, "Bar" + std::to_string(i), at + Vec2(0, -60), {200, 20})
                                ->addComponent<engine::Image>();
                bar->fillMethod = engine::FillMethod::Horizontal;
                bar->setFillAmount(0.5f);
            }
            panel->setActive(p < 2);
        }
        GameObject* grid = node(world, root, "Shop", {0, 0}, {1000, 1400});
        auto* g = grid->addComponent<engine::GridLayoutGroup>();
        g->cellSize = {300, 300};
        g->spacing = {20, 20};
        for (int i = 0; i < 24; ++i) node(world, grid, "Card", {0, 0}, {0, 0})->addComponent<engine::Image>();
        GameObject* top = world.createObject("Overlay");
        top->addComponent<engine::Canvas>()->sortingOrder = 10;
        node(world, top, "Fade", {0, 0}, {1080, 1920})->addComponent<engine::Image>()->raycastTarget = false;
        for (int i = 0; i < 120; ++i) world.step(kFrame);
    }
};

template <class F>
void measure(benchmark::State& state, F&& fn) {
    for (int i = 0; i < 10; ++i) fn(); // first growth of lists
    const uint64_t before = g_allocations.load();
    for (auto _ : state) fn();
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}

// A whole frame with the finger held and dragging across a button: layout at
// both ends of the frame, routing of the drag.
void BM_UiFrameWhileDragging(benchmark::State& state) {
    UiScene s;
    auto& input = s.world.system<engine::Input>();
    input.pointerDown({140, 1760});
    s.world.step(kFrame);
    float x = 140;
    measure(state, [&] {
        x = x > 300 ? 140 : x + 1;
        input.pointerMove({x, 1760});
        s.world.step(kFrame);
    });
}
BENCHMARK(BM_UiFrameWhileDragging);

void BM_UiDrawLists(benchmark::State& state) {
    UiScene s;
    auto& ui = s.world.system<engine::UiSystem>();
    size_t items = 0;
    measure(state, [&] {
        items = 0;
        for (auto& c : ui.drawLists()) items += c.items.size();
        benchmark::DoNotOptimize(items);
    });
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_UiDrawLists);

void BM_UiHitTest(benchmark::State& state) {
    UiScene s;
    auto& ui = s.world.system<engine::UiSystem>();
    measure(state, [&] { benchmark::DoNotOptimize(ui.hitTest({540, 1000})); });
}
BENCHMARK(BM_UiHitTest);

} // namespace

BENCHMARK_MAIN();
