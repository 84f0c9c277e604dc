// A whole level and the way to the next with the keyboard alone: Escape
// closes the calendar, Space holds the run, Enter shows the focus on the win
// panel, Down moves it to NEXT and Enter presses it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RunBinary.h"

using nlohmann::json;

namespace {

// Plays in one run on a fresh folder, with a snapshot at each stage so that a failure shows which
// key press went wrong. A keyDown stays in force until its keyUp, so the first Space is held for
// 36 seconds; the second is still held when the last snapshot is taken.
TEST(Keyboard, PlaysLevelOneAndReachesLevelTwoWithKeysOnly) {
    TempDir dir;
    const auto script = dir.write("keys.json", R"([
        {"wait": 1}, {"key": "Escape"}, {"wait": 0.5}, {"dump": "main"},
        {"keyDown": "Space"}, {"wait": 36}, {"keyUp": "Space"}, {"wait": 20}, {"dump": "win"},
        {"key": "Enter"}, {"key": "Down"}, {"key": "Enter"}, {"wait": 1.5}, {"dump": "next"},
        {"keyDown": "Space"}, {"wait": 2}, {"dump": "run2"}
    ])");
    const auto r = runBinary({"--headless", "--data-dir", (dir.path / "data").string(), "--scene", "SampleScene",
                              "--clock", "2026-12-23T10:00:00", "--script", script.string(), "--report",
                              (dir.path / "report.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const json rep = json::parse(readFile(dir.path / "report.json"));
    std::map<std::string, json> at;
    // Snapshots are looked up by label instead of position. A label that is absent yields a null
    // value, so the checks below fail without crashing.
    for (const json& s : rep["snapshots"]) at[s["label"]] = s;
    EXPECT_EQ(at["main"]["panels"], json::array({"PanelMain"})) << "Escape closed the calendar";
    EXPECT_EQ(at["win"]["panels"], json::array({"PanelWin"})) << "the held Space ran the level to its end";
    EXPECT_EQ(at["next"]["panels"], json::array({"PanelMain"})) << "Enter pressed NEXT, not the video";
    // The data folder started empty, so these coins were earned in this run.
    EXPECT_EQ(at["next"]["store"]["cointPlayer"]["value"], 50);
    // The title may stand anywhere in the list of texts, so each entry is compared.
    bool levelTwo = false;
    for (const json& t : at["run2"]["texts"]) levelTwo = levelTwo || t["text"] == "LEVEL 2";
    EXPECT_TRUE(levelTwo) << at["run2"]["texts"].dump();
}

// The key name is checked while the script is read, so the message can give the step, counted from
// 0, as well as the file.
TEST(Keyboard, AnUnknownKeyNameIsAMalformedScript) {
    TempDir dir;
    const auto script = dir.write("keys.json", R"([{"key": "F13"}])");
    const auto r = runBinary({"--headless", "--data-dir", (dir.path / "data").string(), "--script", script.string()},
                             dir.path);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("step 0: \"key\" needs a key name"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("keys.json"), std::string::npos) << "the message names the file";
}

} // namespace
