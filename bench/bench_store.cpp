#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TempStore {
    fs::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "br-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = engine::KeyValueStore::open(dir / "progress.db");
        if (!store->persistent()) std::abort();
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One integer write-through to a file store: the cost of saving a counter.
// The reported time is the mean, which carries SQLite's periodic WAL
// checkpoint (an fsync every ~1000 writes); p50_us and p99_us give the
// per-write distribution, since the budget is on the median write.
void BM_StoreWrite(benchmark::State& state) {
    TempStore t;
    std::int32_t i = 0;
    std::vector<double> us;
    us.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(t.store->setInt("run/coins", ++i));
        if (us.size() < us.capacity())
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}
BENCHMARK(BM_StoreWrite)->Repetitions(5)->ReportAggregatesOnly(true);

// Writes spread over many keys, as when a finished level saves its records.
void BM_StoreWriteManyKeys(benchmark::State& state) {
    TempStore t;
    std::int32_t i = 0;
    std::string key;
    for (auto _ : state) {
        key = "level/" + std::to_string(i % 500) + "/best";
        benchmark::DoNotOptimize(t.store->setInt(key, ++i));
    }
}
BENCHMARK(BM_StoreWriteManyKeys)->Repetitions(5)->ReportAggregatesOnly(true);

// A cached read, which the game may do every frame.
void BM_StoreRead(benchmark::State& state) {
    TempStore t;
    t.store->setInt("run/coins", 5);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("run/coins"));
}
BENCHMARK(BM_StoreRead);

} // namespace

BENCHMARK_MAIN();
