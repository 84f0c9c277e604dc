/*
 * Plays the game's real binary headless from JSON scripts and judges it by the labelled snapshots
 * in the report it writes. Store values are set first by separate runs of the same binary, and the
 * game run picks them up because all of them share the fixture's data directory. The report path
 * is shared too, so a snapshot has to be read before the next game run replaces it. Two tests
 * compare store values, scenes and open panels; the zoom test compares text rectangles.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "RunBinary.h"

using nlohmann::json;

namespace {

// The run scene to the base and back, through the real binary: build with
// build items from the store, leave, come back an hour later, collect.
struct ConstructionJourney : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no store, script or report carries over
    // from one test to another.
    TempDir dir;
    std::string data() const { return (dir.path / "data").string(); }
    // Starts in the run scene at a fixed 10:00, so time-based results do not depend on the day the
    // test runs. The report goes to the path snapshot() reads, so call this first.
    RunResult run(const std::string& script) {
        const auto file = dir.write("script.json", script);
        return runBinary({"--headless", "--data-dir", data(), "--scene", "SampleScene", "--clock",
                          "2026-12-23T10:00:00", "--script", file.string(), "--report",
                          (dir.path / "report.json").string()},
                         dir.path);
    }
    // Parses the report again on each call and returns the first snapshot with the label, so
    // labels must be unique within a script. An unknown label fails the test without stopping it
    // and yields an empty object.
    json snapshot(const std::string& label) {
        const json rep = json::parse(readFile(dir.path / "report.json"));
        for (const json& s : rep["snapshots"])
            if (s["label"] == label) return s;
        ADD_FAILURE() << "no snapshot " << label;
        return json::object();
    }
    // An absent key counts as 0, so an expected 0 does not tell a key never written from one reset
    // to 0.
    static int key(const json& s, const char* k) {
        return s["store"].contains(k) ? s["store"][k]["value"].get<int>() : 0;
    }
};

TEST_F(ConstructionJourney, BuildLeaveComeBackAndCollect) {
    // Has to come before the game run: the 20 build items are what the two purchases are paid
    // from.
    ASSERT_EQ(runBinary({"store", "set", "countItemBuild", "int", "20", "--data-dir", data()}, dir.path).exitCode, 0);
    // The "loading" dump comes half a second after the click, while the bar is still up; a further
    // 1.5 seconds bring the base. The clock moves on by an hour only after leaving the base, so
    // that hour counts as time away.
    const auto r = run(R"([
        {"wait": 1}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.2},
        {"click": "Canvas/PanelMain/BtnConstruction"}, {"wait": 0.5}, {"dump": "loading"}, {"wait": 1.5},
        {"dump": "construction"},
        {"click": "Canvas/BtnUpgrade"}, {"wait": 1.2},
        {"click": "Canvas/PanelUpgrade/Popup/List/CardMarket/BtnBuild"}, {"wait": 3},
        {"click": "Canvas/BtnUpgrade"}, {"wait": 1.2},
        {"click": "Canvas/PanelUpgrade/Popup/List/CardCastle/BtnUpgrade"}, {"wait": 3},
        {"dump": "built"},
        {"click": "Canvas/BtnBack"}, {"wait": 2.5}, {"dump": "back"},
        {"advanceClock": 3600}, {"dump": "beforeReturn"},
        {"click": "Canvas/PanelMain/BtnConstruction"}, {"wait": 2.5}, {"dump": "returned"},
        {"pointerDown": [540, 900]}, {"wait": 0.1}, {"pointerUp": [540, 900]}, {"wait": 0.2},
        {"dump": "collected"}
    ])");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;

    const json loading = snapshot("loading");
    EXPECT_EQ(loading["scene"], "SampleScene") << "held behind the bar";
    EXPECT_EQ(loading["panels"], json::array({"PanelLoading"}));
    EXPECT_EQ(snapshot("construction")["scene"], "SceneConstruction");

    const json built = snapshot("built");
    EXPECT_EQ(key(built, "isBuildMarket"), 1);
    EXPECT_EQ(key(built, "levelBuildCastle"), 1);
    EXPECT_EQ(key(built, "countConstructionBuild"), 1);
    // 20 less 1 for the market and 2 for the castle leaves 17, so a purchase charged twice or not
    // at all shows here.
    EXPECT_EQ(key(built, "countItemBuild"), 20 - 1 - 2) << "the market's build price and the castle's level-1 price";
    bool built_sounds = false;
    for (const json& s : built["sounds"]) built_sounds |= s["clip"] == "constructionBuildFinish";
    EXPECT_TRUE(built_sounds);

    const json back = snapshot("back");
    EXPECT_EQ(back["scene"], "SampleScene");
    EXPECT_FALSE(back["store"]["DateQuit"]["value"].get<std::string>().empty());
    EXPECT_GT(key(back, "TimeQuit"), 0);

    EXPECT_EQ(snapshot("beforeReturn")["panels"], json::array({"PanelMain"}))
        << "the unclaimed calendar opened once this start, not again after the base map";
    const json returned = snapshot("returned");
    EXPECT_EQ(returned["scene"], "SceneConstruction");
    EXPECT_EQ(key(returned, "isCollect"), 1) << "an hour away fills the store";

    const json collected = snapshot("collected");
    // Measured against the balance on return, so coins gained earlier in the run do not matter.
    // The tap must pay exactly 120 and turn isCollect from 1 back to 0.
    EXPECT_EQ(key(collected, "cointPlayer"), key(returned, "cointPlayer") + 120) << "the level-1 castle's cap";
    EXPECT_EQ(key(collected, "isCollect"), 0);
}

} // namespace

namespace {

// [left, top, right, bottom] in screen pixels of the snapshot's text at `path`.
json rectOf(const json& snapshot, const std::string& path) {
    // The first text with the path wins. A missing one fails the test and gives a zero rectangle,
    // which keeps the callers' indexing valid.
    for (const json& t : snapshot["texts"])
        if (t["path"] == path) return t["rect"];
    ADD_FAILURE() << "no text " << path << " in " << snapshot["texts"].dump();
    return json::array({0, 0, 0, 0});
}

} // namespace

// Zoomed in as far as the map goes, the castle's name and level line stay
// clear above the hint and the BUILD button (the hint covered them).
TEST_F(ConstructionJourney, AtTheClosestZoomTheCastlesNameStaysAboveTheHint) {
    // Both passes use the same data directory: the second overwrites the castle level and then the
    // report, which is read within its own pass.
    for (int level : {0, 4}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(runBinary({"store", "set", "levelBuildCastle", "int", std::to_string(level), "--data-dir", data()}, dir.path)
                      .exitCode,
                  0);
        const auto file = dir.write("zoom.json", R"([{"wait": 1}, {"scroll": 40}, {"wait": 0.5}, {"dump": "in"}])");
        const auto r = runBinary({"--headless", "--data-dir", data(), "--scene", "SceneConstruction", "--clock",
                                  "2026-12-23T10:00:00", "--script", file.string(), "--report",
                                  (dir.path / "report.json").string()},
                                 dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        const json in = snapshot("in");
        const json state = rectOf(in, "Map/LabelCastle/State");
        // Index 3 is the bottom edge and index 1 the top, with y growing downwards, so a smaller
        // value is higher on the screen. The name must end above the level line's end, and that
        // line must end above the tops of both the hint and the button's text.
        EXPECT_LT(rectOf(in, "Map/LabelCastle")[3].get<double>(), state[3].get<double>());
        EXPECT_LT(state[3].get<double>(), rectOf(in, "Canvas/Hint")[1].get<double>()) << in["texts"].dump();
        EXPECT_LT(state[3].get<double>(), rectOf(in, "Canvas/BtnUpgrade/Text")[1].get<double>());
    }
}

// A calendar opened by the player counts as this start's: midnight passes
// with the game open, the player opens DAILY, looks and closes it unclaimed;
// back from the base map the main screen shows, not the calendar again.
TEST_F(ConstructionJourney, ACalendarThePlayerOpenedDoesNotOpenAgainByItself) {
    // Marks the calendar as claimed for 23 December, so it does not open by itself at the start.
    // Each value is written by its own run, with the type given beside it.
    for (const auto& [key, type, value] :
         {std::tuple{"timeDailySave", "text", "2026:12:23"}, std::tuple{"isFinishWaitTimeDaily", "int", "1"},
          std::tuple{"yearSave", "int", "2026"}, std::tuple{"monthSave", "int", "12"}, std::tuple{"daySave", "int", "23"}})
        ASSERT_EQ(runBinary({"store", "set", key, type, value, "--data-dir", data()}, dir.path).exitCode, 0);
    const auto file = dir.write("midnight.json", R"([
        {"wait": 1}, {"dump": "start"}, {"advanceClock": 60}, {"wait": 0.5},
        {"click": "Canvas/PanelMain/MainMeta/BtnDaily"}, {"wait": 1}, {"dump": "opened"},
        {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.5},
        {"click": "Canvas/PanelMain/BtnConstruction"}, {"wait": 2.5},
        {"click": "Canvas/BtnBack"}, {"wait": 2.5}, {"dump": "back"}])");
    // Not started through run(), which fixes the clock at 10:00. From 23:59:30 the script's 60
    // seconds lead to 00:00:30 on the 24th, a day not yet claimed.
    const auto r = runBinary({"--headless", "--data-dir", data(), "--scene", "SampleScene", "--clock",
                              "2026-12-23T23:59:30", "--script", file.string(), "--report",
                              (dir.path / "report.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(snapshot("start")["panels"], json::array({"PanelMain"})) << "claimed today";
    EXPECT_EQ(snapshot("opened")["panels"], json::array({"PanelDaily"}));
    EXPECT_EQ(snapshot("back")["panels"], json::array({"PanelMain"}));
}
