// A recorded run played back headless gives the recorded run's report, and
// a recording that cannot be the same run is refused.
#include <gtest/gtest.h>

#include "RunBinary.h"

using nlohmann::json;

namespace {

const std::string kClock = "2026-12-23T09:30:00";

// A run scene script: the calendar closed, a hold with a weave, a long wait
// for the castle, then the result screen's next button when there is one.
const std::string kHoldAndWeave = R"([
 {"wait": 5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"},
 {"pointerDown": [540, 1500]},
 {"drag": {"from": [540, 1500], "to": [420, 1500], "seconds": 1.5}},
 {"drag": {"from": [420, 1500], "to": [660, 1500], "seconds": 3}},
 {"drag": {"from": [660, 1500], "to": [540, 1500], "seconds": 1.5}},
 {"wait": 20}, {"dump": "on-the-road"}, {"wait": 25}, {"pointerUp": [540, 1500]}, {"wait": 4},
 {"dump": "after"}])";

// Keys chosen in the keys panel: the pressed key is part of the recording.
const std::string kChooseKeys = R"([
 {"wait": 5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 1},
 {"click": "Canvas/PanelMain/TopBar/BtnSettings"}, {"wait": 1},
 {"click": "Canvas/PanelSettings/Frame/Rows/Keys/Btn"}, {"wait": 0.5},
 {"click": "Canvas/PanelKeys/Frame/Actions/KeyRun"}, {"press": "W"},
 {"click": "Canvas/PanelKeys/Frame/Actions/KeyLeft"}, {"press": "Escape"}, {"wait": 0.5}, {"dump": "keys"},
 {"press": "Escape"}, {"press": "Escape"}, {"wait": 0.5},
 {"pointerDown": [540, 1500]}, {"wait": 50}, {"pointerUp": [540, 1500]}, {"wait": 6}, {"dump": "after"}])";

struct Case {
    const char* name;
    int savedLevel;           // the level index in the save before the run (0: the first)
    std::vector<std::string> run; // --script's text in `script`, else these options
    std::string script;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

struct Replays : ::testing::TestWithParam<Case> {
    TempDir dir;
    RunResult record(const Case& c, const std::filesystem::path& data, const std::filesystem::path& rec) {
        if (c.savedLevel > 0) {
            const RunResult set = runBinary(
                {"store", "set", "level", "int", std::to_string(c.savedLevel), "--data-dir", data.string()}, dir.path);
            EXPECT_EQ(set.exitCode, 0) << set.err;
        }
        std::vector<std::string> args{"--headless", "--seed", "7", "--clock", kClock, "--data-dir", data.string(),
                                      "--report", (dir.path / "recorded.json").string(), "--record", rec.string()};
        if (!c.script.empty()) args.insert(args.end(), {"--script", dir.write("script.json", c.script).string()});
        args.insert(args.end(), c.run.begin(), c.run.end());
        return runBinary(args, dir.path);
    }
};

TEST_P(Replays, GiveTheRecordedReportSnapshotForSnapshot) {
    const Case& c = GetParam();
    const auto rec = dir.path / "run.replay.json";
    const RunResult r = record(c, dir.path / "data", rec);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string recorded = readFile(dir.path / "recorded.json");
    // Another seed and clock on the command line change nothing: the recording decides.
    const RunResult p = runBinary({"--headless", "--replay", rec.string(), "--report", (dir.path / "replayed.json").string()},
                                  dir.path);
    ASSERT_EQ(p.exitCode, 0) << p.err;
    const std::string replayed = readFile(dir.path / "replayed.json");
    EXPECT_EQ(recorded, replayed);
    const json rep = json::parse(recorded);
    ASSERT_FALSE(rep["snapshots"].empty());
    // The run really played: the save's level is the one the case set, or the next.
    const json& last = rep["snapshots"].back();
    EXPECT_GE(last["store"]["level"]["value"].get<int>(), c.savedLevel) << last.dump();
    // The replay played in a folder of its own: the recorded run's save is as it left it.
    const RunResult list = runBinary({"store", "get", "level", "--data-dir", (dir.path / "data").string()}, dir.path);
    EXPECT_NE(list.out.find(std::to_string(last["store"]["level"]["value"].get<int>())), std::string::npos) << list.out;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Replays,
    ::testing::Values(Case{"FirstLevelByScript", 0, {}, kHoldAndWeave},
                      Case{"SecondLevelByScript", 1, {}, kHoldAndWeave},
                      Case{"ThirdLevelByTheBot", 2, {"--autoplay", "--levels", "1"}, ""},
                      // The fourth template is a boss's castle: the longest siege.
                      Case{"BossSiege", 3, {"--autoplay", "--levels", "1"}, ""},
                      Case{"BonusLevel", 4, {"--autoplay", "--levels", "1"}, ""},
                      Case{"KeysChosenInTheKeysPanel", 0, {}, kChooseKeys}),
    [](const auto& info) { return std::string(info.param.name); });

struct Recordings : ::testing::Test {
    TempDir dir;
    std::filesystem::path recordOne() {
        const auto rec = dir.path / "one.json";
        const auto script = dir.write("s.json", R"([{"wait": 1}, {"dump": "x"}])");
        const RunResult r = runBinary({"--headless", "--data-dir", (dir.path / "data").string(), "--clock", kClock,
                                       "--script", script.string(), "--report", (dir.path / "r.json").string(),
                                       "--record", rec.string()},
                                      dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return rec;
    }
    RunResult replay(const std::filesystem::path& rec, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--replay", rec.string(), "--report", (dir.path / "p.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBinary(args, dir.path);
    }
    void edit(const std::filesystem::path& file, const std::string& from, const std::string& to) {
        std::string text = readFile(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(Recordings, FromOtherContentAreRefusedUnlessAskedFor) {
    const auto rec = recordOne();
    // A copy of the content with one sound's comment changed is other content.
    const auto content = dir.path / "content";
    std::filesystem::copy(BR_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    edit(content / "sounds.json", "The level is lost", "The level was lost");
    const RunResult r = replay(rec, {"--content", content.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(rec.string() + ": not played: it was recorded with other content"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "p.json"));
    // A regression test may still play it, and is told.
    const RunResult anyway = replay(rec, {"--content", content.string(), "--any-content"});
    EXPECT_EQ(anyway.exitCode, 0) << anyway.err;
    EXPECT_NE(anyway.err.find("played anyway"), std::string::npos) << anyway.err;
}

TEST_F(Recordings, BrokenOnesAreUsageErrorsThatNameTheFileAndThePlace) {
    struct Damage {
        const char* name;
        std::string from, to, says;
    };
    const Damage cases[] = {
        {"OtherVersion", "\"game\": \"", "\"game\": \"9.", "it was recorded with version 9."},
        {"NotJson", "{", "[[", ""},
        {"UnknownEntry", "[\"reset\"]", "[\"teleport\"]", "/input/1: unknown entry \"teleport\""},
        {"BadFrameCount", "[\"reset\"],\n  60", "[\"reset\"],\n  -60", "/input/2:"},
        {"SaveRowOfTheWrongType", "\"save\": {}", "\"save\": {\"level\": {\"type\": \"int\", \"value\": \"3\"}}",
         "/save/level: a int row holds \"3\""},
        {"FileOutsideTheDataFolder", "\"files\": {}", "\"files\": {\"../escape\": \"x\"}", "/files/..~1escape"},
    };
    const auto good = recordOne();
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        const auto rec = dir.path / (std::string(d.name) + ".json");
        std::filesystem::copy_file(good, rec, std::filesystem::copy_options::overwrite_existing);
        edit(rec, d.from, d.to);
        const RunResult r = replay(rec);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(rec.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(d.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "escape"));
}

// A failed scripted run names the recording that shows it again, and that
// recording fails the same way.
TEST_F(Recordings, AFailedScriptNamesItsRecording) {
    const auto script = dir.write("s.json", R"([{"wait": 6}, {"click": "Canvas/PanelDaily/Frame/Buttons/BtnClaim"},
        {"wait": 1}, {"dump": "claimed"}, {"click": "Canvas/PanelDaily/Frame/Buttons/BtnClaim"}])");
    const auto data = dir.path / "data";
    const RunResult r = runBinary({"--headless", "--data-dir", data.string(), "--clock", kClock, "--script",
                                   script.string(), "--report", (dir.path / "r.json").string()},
                                  dir.path);
    ASSERT_EQ(r.exitCode, 1) << r.err;
    json rep = json::parse(readFile(dir.path / "r.json"));
    ASSERT_TRUE(rep.contains("replay")) << rep.dump();
    const std::filesystem::path rec = rep["replay"].get<std::string>();
    EXPECT_EQ(rec.parent_path(), data / "replays");
    EXPECT_TRUE(std::filesystem::exists(rec));
    const RunResult p = replay(rec);
    EXPECT_EQ(p.exitCode, 1) << p.err;
    json again = json::parse(readFile(dir.path / "p.json"));
    rep.erase("replay");
    EXPECT_EQ(again, rep);
    EXPECT_NE(again["error"].get<std::string>().find("BtnClaim"), std::string::npos) << again.dump();
}

// Recordings kept as fixtures: each replays a run and checks what it must
// show. When the content changes under one so much that it goes another way,
// record it again (docs/replays.md says how).
struct Fixture {
    const char* file;
    std::function<void(const json& report)> check;
};

TEST(RegressionReplays, KeptRecordingsStillShowWhatTheyShowed) {
    const Fixture fixtures[] = {
        // The first day's claim pays 50 coins, once.
        {"daily-claim.json",
         [](const json& rep) {
             const json& s = rep["snapshots"].back();
             EXPECT_EQ(s["profile"]["cointPlayer"], 50) << s["profile"].dump();
             EXPECT_EQ(s["store"]["timeDailySave"]["value"], "2026:12:23") << s["store"].dump();
         }},
        // Level 1, held and steered by the bot: the crowd takes the castle and the save moves on.
        {"first-level-won.json",
         [](const json& rep) {
             const json& s = rep["snapshots"].back();
             EXPECT_EQ(s["store"]["level"]["value"], 1) << s["store"].dump();
             EXPECT_GT(s["profile"]["cointPlayer"].get<int>(), 0) << s["profile"].dump();
         }},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        TempDir dir;
        const auto rec = std::filesystem::path(BR_TEST_DATA_DIR) / "replays" / f.file;
        const RunResult r = runBinary({"--headless", "--replay", rec.string(), "--any-content", "--report",
                                       (dir.path / "p.json").string()},
                                      dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json rep = json::parse(readFile(dir.path / "p.json"));
        EXPECT_EQ(rep["result"], "ok");
        ASSERT_FALSE(rep["snapshots"].empty());
        f.check(rep);
    }
}

} // namespace
