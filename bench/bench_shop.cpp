// The cosmetic shop in the real run scene: building a tab of 41 hat cards,
// and a steady frame with the shop open (which must allocate nothing).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/meta/eventShopManager.h"
#include "game/meta/menuProductShop.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct ShopScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_shop_" + std::to_string(::getpid()));
    std::unique_ptr<Application> app;
    eventShopManager* shop = nullptr;

    ShopScene() {
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 1;
        o.clock = "2026-12-23T09:30:00";
        o.scene = "SampleScene";
        o.contentDir = BR_CONTENT_DIR;
        app = std::make_unique<Application>(o);
        std::string error;
        if (!app->start(error)) throw std::runtime_error(error);
        engine::Prefs::setInt("isFinishWaitTimeDaily", 1);
        step(30);
        engine::GameObject* panel = app->world().findIncludingInactive("Canvas/PanelShop");
        if (!panel) throw std::runtime_error("no shop panel");
        panel->setActive(true);
        shop = panel->getComponent<eventShopManager>();
        shop->selectType(1);
        step(60);
    }
    ~ShopScene() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) app->world().step(kFrame);
    }
};

// Opening the hat tab: every card instantiated from its template and set up.
void BM_ShopBuildHatTab(benchmark::State& state) {
    ShopScene s;
    size_t cards = 0;
    for (auto _ : state) {
        s.shop->saveType = typeShop::Null;
        s.shop->loadItemShop(typeShop::Hat);
        state.PauseTiming();
        cards = s.shop->parentItem->transform().childCount();
        s.step(1); // the old cards go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_ShopBuildHatTab)->Unit(benchmark::kMillisecond);

// A frame of the open shop on its hat tab: layout, paging, the preview, the scene behind.
void BM_ShopSteadyFrame(benchmark::State& state) {
    ShopScene s;
    s.step(10);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) s.step(1);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopSteadyFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
