// A progress file damaged in any way: the store opens it (or moves it aside
// and starts afresh), reads every key, and still saves a new value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        const char* shm = "/dev/shm";
        fs::path base = fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path();
        return base / ("br-fuzz-store-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = engine::KeyValueStore::open(file);
        for (const auto& key : store->keys()) {
            (void)store->getInt(key);
            (void)store->getFloat(key);
            (void)store->getString(key);
        }
        store->setInt("fuzzProbe", 7);
        if (store->getInt("fuzzProbe") != 7) std::abort();
    }
    // Whatever was there, the file opens cleanly now and keeps the new value.
    {
        auto again = engine::KeyValueStore::open(file);
        if (again->persistent() && again->getInt("fuzzProbe") != 7) std::abort();
    }
    engine::Log::clear();
    return 0;
}
