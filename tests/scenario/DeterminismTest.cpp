// A fixed script with a fixed seed gives the same final state on every
// machine. The state is hashed and the hash pinned here, so an accidental
// change of behaviour shows. After an intended change, run this test and put
// the new value it prints into kExpected.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunBinary.h"
#include "app/Application.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StatsOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr uint64_t kExpected = 11785238195849055624ull;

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

// The same state whatever order the objects are visited in: for runs whose
// scene lists its objects in another order.
uint64_t orderFreeHash(Application& app) {
    std::vector<std::string> objects;
    app.world().forEachObject([&](engine::GameObject& o) {
        Hash h;
        h.add(o.activeInHierarchy() ? 1 : 0);
        h.add(o.transform().position());
        objects.push_back(o.path() + "#" + std::to_string(h.h));
    });
    std::sort(objects.begin(), objects.end());
    Hash h;
    for (const auto& o : objects) h.add(o);
    auto& store = app.store();
    for (const std::string& key : store.keys()) {
        h.add(key);
        h.add(store.getString(key));
        h.add(store.getInt(key));
    }
    return h.h;
}

Options options(const TempDir& dir, const std::string& contentDir = BR_CONTENT_DIR) {
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.seed = 7;
    o.clock = "2026-12-23T09:30:00";
    o.scene = "SampleScene";
    o.contentDir = contentDir;
    return o;
}

// Steers right, then left until the crowd meets the left wall, and leaves
// the daily panel.
constexpr const char* kPinnedScript = R"([
        {"wait": 0.5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.5},
        {"drag": {"from": [540, 1200], "to": [760, 1200], "seconds": 2}},
        {"drag": {"from": [760, 1200], "to": [360, 1200], "seconds": 3}},
        {"pointerUp": [360, 1200]}, {"wait": 2}, {"advanceClock": 3600}, {"focus": false}, {"wait": 1}])";

// Ends pressed against the right wall, which blocks steering to the right.
constexpr const char* kRightWallScript = R"([
        {"wait": 0.5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.5},
        {"drag": {"from": [540, 1200], "to": [1000, 1200], "seconds": 3}},
        {"pointerUp": [1000, 1200]}, {"wait": 1}])";

Script script(const char* text) {
    std::string error;
    auto script = Script::parse(text, "determinism", error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : Script{};
}

struct Outcome {
    uint64_t pinned = 0;    // the hash pinned below
    uint64_t orderFree = 0; // the same state, blind to object order
};

// One Application from start to the end of the script; `frameHook` runs
// after every frame (the window shell renders there).
Outcome play(const Options& o, std::function<void()> frameHook = {}, const char* steps = kPinnedScript) {
    std::string error;
    Application app(o);
    EXPECT_TRUE(app.start(error)) << error;
    ScriptRunner runner(app, script(steps));
    runner.frameHook = std::move(frameHook);
    EXPECT_TRUE(runner.run()) << runner.error(); // also fails on a callback that threw
    return {stateHash(app), orderFreeHash(app)};
}

TEST(Determinism, AFixedScriptAndSeedEndInAPinnedState) {
    TempDir dir;
    const uint64_t got = play(options(dir)).pinned;
    if (kExpected == 0) GTEST_SKIP() << "no pinned hash yet; the state hashes to " << got;
    EXPECT_EQ(got, kExpected) << "the final state changed; if that was meant, pin " << got;
}

// Static state of the first run (steering flags, counters, instances) must
// not leak into the second.
TEST(Determinism, TwoRunsInOneProcessEndInTheSameState) {
    TempDir first, second, third;
    play(options(first), {}, kRightWallScript);
    std::string lastWall;
    for (const auto& line : engine::Log::lines())
        if (line.find("CHAMPHAI") != std::string::npos || line.find("CHAMTRAI") != std::string::npos) lastWall = line;
    ASSERT_NE(lastWall.find("CHAMPHAI"), std::string::npos) << "the first run no longer ends at the right wall";
    const Outcome b = play(options(second));
    const Outcome c = play(options(third));
    EXPECT_EQ(b.pinned, kExpected);
    EXPECT_EQ(c.pinned, kExpected);
}

// Real time between frames (a slow machine, a busy window shell) changes nothing:
// the game runs on simulated time only.
TEST(Determinism, UnevenPacingOfTheFramesChangesNothing) {
    TempDir dir;
    int frame = 0;
    const Outcome slow = play(options(dir), [&frame] {
        if (++frame % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300 * (frame % 3)));
    });
    EXPECT_EQ(slow.pinned, kExpected);
}

// Skipped frames are simulated as waited ones; only the window's drawing
// (the frame hook) is left out.
TEST(Determinism, SkippedFramesRunTheSameGameUnshown) {
    TempDir dir;
    std::string steps = kPinnedScript;
    const std::string wait = R"({"wait": 2})";
    steps.replace(steps.find(wait), wait.size(), R"({"skip": 1.5}, {"wait": 0.5})");
    int shown = 0;
    const Outcome skipped = play(options(dir), [&shown] { ++shown; }, steps.c_str());
    EXPECT_EQ(skipped.pinned, kExpected);
    int all = 0;
    TempDir again;
    play(options(again), [&all] { ++all; });
    EXPECT_EQ(all - shown, 90) << "1.5 s at 60 frames a second go undrawn";
}

// The frame figures (F3) are not recorded: a session played with them shown
// must end as its replay, played without them, does. Shown, hidden and shown
// again mid-run and fed figures every frame, they leave the game's state, its
// random source and the report (whose texts leave them out) as a run without
// them has them; their own objects are left out of the hash.
TEST(Determinism, TheFrameFiguresOverlayChangesNothing) {
    const std::string steps = std::string(kPinnedScript).insert(std::strlen(kPinnedScript) - 1, R"(, {"dump": "end"})");
    struct Run {
        uint64_t hash = 0;
        float nextRandom = 0;
        nlohmann::ordered_json report;
    };
    auto run = [&](bool figures) {
        TempDir dir;
        std::string error;
        Application app(options(dir));
        EXPECT_TRUE(app.start(error)) << error;
        StatsOverlay stats(app.world());
        ScriptRunner runner(app, script(steps.c_str()));
        int frame = 0;
        runner.frameHook = [&] {
            ++frame;
            if (figures && (frame == 20 || frame == 140)) stats.setShown(true);
            if (frame == 90) stats.setShown(false);
            if (stats.shown()) stats.frame(1.0 / 60, 0.004, 0.006, 120, 50000);
        };
        EXPECT_TRUE(runner.run()) << runner.error();
        EXPECT_EQ(stats.shown(), figures);
        Run out;
        Hash h;
        app.world().forEachObject([&](engine::GameObject& o) {
            if (o.path().rfind(StatsOverlay::kRootName, 0) == 0) return;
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
        out.hash = h.h;
        out.nextRandom = app.world().random().value();
        out.report = runner.report();
        return out;
    };
    const Run plain = run(false), shown = run(true);
    EXPECT_EQ(shown.hash, kExpected);
    EXPECT_EQ(shown.hash, plain.hash);
    EXPECT_EQ(shown.nextRandom, plain.nextRandom);
    EXPECT_EQ(shown.report["snapshots"].dump(), plain.report["snapshots"].dump());
}

// The run scene with its independent top-level objects listed in reverse
// order: creation order must not decide the outcome.
TEST(Determinism, AnotherOrderOfUnrelatedSceneObjectsChangesNothing) {
    TempDir plainDir, content, shuffledDir;
    const Outcome plain = play(options(plainDir));

    std::filesystem::copy(BR_CONTENT_DIR, content.path, std::filesystem::copy_options::recursive);
    const auto scene = content.path / "scenes" / "SampleScene.json";
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(scene));
    auto& roots = doc["roots"];
    // The holders and services the level and the interface only reach through their instances,
    // put in reverse order among themselves.
    const std::vector<std::string> independent{"Profile", "Tables", "Materials", "SoundManager"};
    std::vector<size_t> at;
    for (size_t i = 0; i < roots.size(); ++i)
        if (std::find(independent.begin(), independent.end(), roots[i].value("name", "")) != independent.end())
            at.push_back(i);
    ASSERT_EQ(at.size(), independent.size()) << "the run scene lost one of its top-level holders";
    std::vector<nlohmann::ordered_json> moved;
    for (size_t i : at) moved.push_back(roots[i]);
    for (size_t k = 0; k < at.size(); ++k) roots[at[k]] = moved[at.size() - 1 - k];
    std::ofstream(scene) << doc.dump(2);

    const Outcome shuffled = play(options(shuffledDir, content.path.string()));
    EXPECT_EQ(shuffled.orderFree, plain.orderFree);
}

} // namespace
