// The game killed with SIGKILL at random moments while it keeps writing
// progress, in chains of ten kills on one folder: either playing levels as a
// person would (the level, coins, keys, level-start analytics) or running a
// script of upgrades (coins spent), focus changes (reminders scheduled and
// cancelled) and trips to the base map (the quit time, a level start).
// After each kill: the progress file passes SQLite's integrity check
// and opens without being moved aside; every value the game had reported
// saved (--trace-saves) is in it; the reminders file is whole JSON; the
// analytics log has kept every whole line it had, and all of them read.
// Each run plays on in the folder the previous kill left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "RunBinary.h"
#include "engine/store/KeyValueStore.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Upgrades, focus changes and a trip to the map and back, over and over: far
// longer than any kill waits.
std::string writerScript() {
    json steps = json::array();
    steps.push_back({{"wait", 2}});
    steps.push_back({{"click", "Canvas/PanelDaily/Frame/BtnClose"}});
    for (int i = 0; i < 400; ++i) {
        for (const char* card : {"CardDame", "CardArmor", "CardMonney"}) {
            steps.push_back({{"click", std::string("Canvas/PanelMain/MainMeta/Cards/") + card + "/BtnUp"}});
            steps.push_back({{"wait", 0.02}});
        }
        steps.push_back({{"focus", false}});
        steps.push_back({{"wait", 0.02}});
        steps.push_back({{"focus", true}});
        // The calendar opens once a start, so the way back from the map lands on the main screen.
        if (i % 10 == 9) {
            for (json s : {json{{"click", "Canvas/PanelMain/BtnConstruction"}}, json{{"wait", 3}}, json{{"focus", false}},
                           json{{"focus", true}}, json{{"click", "Canvas/BtnBack"}}, json{{"wait", 3.5}}})
                steps.push_back(s);
        }
    }
    return steps.dump();
}

using Values = std::map<std::string, json>; // key -> {"type", "value"}

json entry(const engine::KeyValueStore& s, const std::string& key) {
    switch (s.typeOf(key)) {
    case engine::KeyValueStore::Type::Int: return {{"type", "int"}, {"value", s.getInt(key)}};
    case engine::KeyValueStore::Type::Float: return {{"type", "float"}, {"value", s.getFloat(key)}};
    default: return {{"type", "text"}, {"value", s.getString(key)}};
    }
}

Values contents(const engine::KeyValueStore& s) {
    Values v;
    for (const auto& k : s.keys()) v[k] = entry(s, k);
    return v;
}

bool same(const json& a, const json& b) {
    if (a["type"] != b["type"]) return false;
    if (a["type"] == "float") return a["value"].get<float>() == b["value"].get<float>();
    return a["value"] == b["value"];
}

// The whole lines of a file; `torn` tells whether something follows the last one.
std::vector<std::string> wholeLines(const std::string& text, bool* torn = nullptr) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(text.substr(at, nl - at));
    if (torn) *torn = at < text.size();
    return out;
}

std::string integrityCheck(const fs::path& db) {
    sqlite3* h = nullptr;
    std::string result;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(h);
    } else {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = std::string("cannot check: ") + sqlite3_errmsg(h);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return result;
}

bool anyFileStartingWith(const fs::path& dir, const std::string& prefix) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

struct Chain {
    const char* name;
    bool autoplay; // play levels; else the script
    unsigned seed;
};

void PrintTo(const Chain& c, std::ostream* os) {
    *os << c.name << (c.autoplay ? " (autoplay" : " (script") << ", seed " << c.seed << ")";
}

class KilledGame : public ::testing::TestWithParam<Chain> {};

TEST_P(KilledGame, KeepsEverythingItHadSaved) {
    constexpr int kKills = 10;
    TempDir dir;
    const fs::path data = dir.path / "data";
    const fs::path script = dir.write("writer.json", writerScript());
    {
        // Coins enough for every upgrade the script buys.
        auto seed = engine::KeyValueStore::open(data / "progress.db");
        ASSERT_TRUE(seed->setInt("cointPlayer", 1'000'000'000));
    }
    Values expected = contents(*engine::KeyValueStore::open(data / "progress.db"));
    std::vector<std::string> analyticsBefore;
    std::mt19937 random(GetParam().seed);
    // A kill moment is a number of saves the game has reported and a little
    // more: it falls in the middle of the writing however fast the machine.
    std::uniform_int_distribution<int> savesBefore(1, 40), extraMs(0, 30);
    int runsThatSaved = 0, savesSeen = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        const int killAt = savesBefore(random), extra = extraMs(random);
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " " + std::to_string(extra) + " ms after save " +
                     std::to_string(killAt));
        const fs::path trace = dir.path / ("saves" + std::to_string(kill) + ".jsonl");
        std::vector<std::string> args{BR_BINARY,       "--headless",     "--data-dir", data.string(),
                                      "--report",      (dir.path / "report.json").string(),
                                      "--trace-saves", trace.string(),   "--clock",    "2026-12-24T10:00:00",
                                      "--verbose"};
        for (const std::string& a : GetParam().autoplay ? std::vector<std::string>{"--autoplay", "--levels", "1000"}
                                            : std::vector<std::string>{"--script", script.string()})
            args.push_back(a);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, (dir.path / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, BR_BINARY, &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        bool ended = false;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (wholeLines(readFile(trace)).size() < static_cast<size_t>(killAt) && std::chrono::steady_clock::now() < giveUp) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(extra));
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended before the kill: " << readFile(dir.path / "stderr.txt");

        // The progress file: whole, and with every value reported saved.
        ASSERT_EQ(integrityCheck(data / "progress.db"), "ok");
        bool tornTrace = false;
        const auto saves = wholeLines(readFile(trace), &tornTrace);
        savesSeen += static_cast<int>(saves.size());
        runsThatSaved += saves.empty() ? 0 : 1;
        for (const auto& line : saves) {
            const json s = json::parse(line);
            expected[s["key"].get<std::string>()] = {{"type", s["type"]}, {"value", s["value"]}};
        }
        const auto store = engine::KeyValueStore::open(data / "progress.db");
        EXPECT_FALSE(anyFileStartingWith(data, "progress.db.damaged")) << readFile(dir.path / "stderr.txt");
        const Values found = contents(*store);
        // The kill may fall between a commit and its line: one key may be newer than reported.
        std::vector<std::string> differ;
        for (const auto& [key, value] : found)
            if (!expected.count(key) || !same(expected.at(key), value)) differ.push_back(key);
        for (const auto& [key, value] : expected) {
            EXPECT_TRUE(found.count(key)) << "lost: " << key << " = " << value.dump();
        }
        EXPECT_LE(differ.size(), 1u) << "first: " << (differ.empty() ? "" : differ[0] + " = " + found.at(differ[0]).dump() +
                                                                             ", reported " +
                                                                             (expected.count(differ[0]) ? expected.at(differ[0]).dump() : "never"));
        expected = found;

        // Reminders: replaced whole, so always a complete document.
        EXPECT_FALSE(anyFileStartingWith(data, "notifications.json.damaged"));
        if (fs::exists(data / "notifications.json")) {
            const json n = json::parse(readFile(data / "notifications.json"), nullptr, false);
            ASSERT_FALSE(n.is_discarded()) << readFile(data / "notifications.json");
            EXPECT_TRUE(n.contains("pending") && n["pending"].is_array());
        }

        // Analytics: every whole line kept, each an event.
        const auto analytics = wholeLines(readFile(data / "analytics.jsonl"));
        ASSERT_GE(analytics.size(), analyticsBefore.size());
        EXPECT_TRUE(std::equal(analyticsBefore.begin(), analyticsBefore.end(), analytics.begin()));
        for (const auto& line : analytics) {
            const json e = json::parse(line, nullptr, false);
            EXPECT_TRUE(!e.is_discarded() && e.contains("event")) << line;
        }
        analyticsBefore = analytics;
        if (HasFailure()) break;
    }
    // Every run saved before it was killed.
    EXPECT_EQ(runsThatSaved, kKills);
    EXPECT_GT(savesSeen, 10 * kKills);
    if (GetParam().autoplay) EXPECT_TRUE(expected.count("level") && expected["level"]["value"].get<int>() > 0) << "levels were played";
    else EXPECT_TRUE(fs::exists(data / "notifications.json")) << "reminders were written";
}

INSTANTIATE_TEST_SUITE_P(Chains, KilledGame,
                         ::testing::Values(Chain{"Upgrades", false, 1}, Chain{"Levels", true, 2}, Chain{"MoreLevels", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
