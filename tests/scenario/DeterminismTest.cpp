// A fixed script with a fixed seed gives the same final state on every
// machine. The state is hashed and the hash pinned here, so an accidental
// change of behaviour shows. After an intended change, run this test and put
// the new value it prints into kExpected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "RunBinary.h"
#include "app/Application.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr uint64_t kExpected = 9906628412689553541ull;

// FNV-1a over text: stable across compilers and machines.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;
    }
    void add(long long v) { add(std::to_string(v)); }
    // Positions to a tenth of a millimetre: what a player could ever see.
    void add(const engine::Vec3& v) {
        for (float f : {v.x, v.y, v.z}) add(std::llround(static_cast<double>(f) * 1e4));
    }
};

uint64_t stateHash(Application& app) {
    Hash h;
    app.world().forEachObject([&](engine::GameObject& o) {
        h.add(o.name());
        h.add(o.activeInHierarchy() ? 1 : 0);
        h.add(o.transform().position());
    });
    auto& store = app.store();
    for (const std::string& key : store.keys()) {
        h.add(key);
        h.add(store.getString(key));
        h.add(store.getInt(key));
        h.add(std::llround(static_cast<double>(store.getFloat(key)) * 1e4));
    }
    return h.h;
}

TEST(Determinism, AFixedScriptAndSeedEndInAPinnedState) {
    TempDir dir;
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.seed = 7;
    o.clock = "2026-12-23T09:30:00";
    o.scene = "SampleScene";
    o.contentDir = BR_CONTENT_DIR;
    std::string error;
    auto script = Script::parse(R"([
        {"wait": 0.5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.5},
        {"drag": {"from": [540, 1200], "to": [760, 1200], "seconds": 2}},
        {"drag": {"from": [760, 1200], "to": [360, 1200], "seconds": 3}},
        {"pointerUp": [360, 1200]}, {"wait": 2}, {"advanceClock": 3600}, {"focus": false}, {"wait": 1}])",
                                "determinism", error);
    ASSERT_TRUE(script) << error;

    Application app(o);
    ASSERT_TRUE(app.start(error)) << error;
    ScriptRunner runner(app, std::move(*script));
    ASSERT_TRUE(runner.run()) << runner.error();
    const uint64_t got = stateHash(app);
    if (kExpected == 0) GTEST_SKIP() << "no pinned hash yet; the state hashes to " << got;
    EXPECT_EQ(got, kExpected) << "the final state changed; if that was meant, pin " << got;
}

} // namespace
