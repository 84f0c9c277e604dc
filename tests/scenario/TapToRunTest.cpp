// Tap to run, as a player who cannot hold would play level 1: a tap on the
// start area starts the run, drags steer it and leave it running, a tap stops
// it and the next starts it again, and the level is won without any hold.
// With the keyboard, a tap of Space starts it and A and D steer without Space held.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RunBinary.h"

using nlohmann::json;

namespace {

const std::string kTurnOn = R"(
 {"wait": 5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 1},
 {"click": "Canvas/PanelMain/TopBar/BtnSettings"}, {"wait": 1},
 {"click": "Canvas/PanelSettings/Frame/Rows/TapToRun/Btn"},
 {"click": "Canvas/PanelSettings/Frame/BtnClose"}, {"wait": 1}, {"dump": "main"},)";

std::map<std::string, json> play(TempDir& dir, const std::string& steps) {
    const auto script = dir.write("tap.json", "[" + kTurnOn + steps + "]");
    const auto r = runBinary({"--headless", "--seed", "7", "--data-dir", (dir.path / "data").string(), "--clock",
                              "2026-12-23T09:30:00", "--script", script.string(), "--report",
                              (dir.path / "report.json").string()},
                             dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    std::map<std::string, json> at;
    const json report = json::parse(readFile(dir.path / "report.json"));
    for (const json& s : report["snapshots"]) at[s["label"]] = s;
    return at;
}

// The run sound's plays and stops since the snapshot before: "play", "stop".
std::string runSound(const json& snap) {
    std::string out;
    for (const json& s : snap["sounds"])
        if (s["source"] == "audioSourceRun") out += (out.empty() ? "" : " ") + s["action"].get<std::string>();
    return out;
}

bool shows(const json& snap, const std::string& text) {
    for (const json& t : snap["texts"])
        if (t["text"] == text) return true;
    return false;
}

TEST(TapToRun, LevelOneIsWonWithTapsAndDragsOnly) {
    TempDir dir;
    auto at = play(dir, R"(
     {"pointerDown": [540, 1500]}, {"wait": 0.1}, {"pointerUp": [540, 1500]}, {"wait": 4}, {"dump": "tapped"},
     {"pointerDown": [540, 1500]}, {"drag": {"from": [540, 1500], "to": [420, 1500], "seconds": 1.5}}, {"pointerUp": [420, 1500]},
     {"wait": 3},
     {"pointerDown": [420, 1500]}, {"drag": {"from": [420, 1500], "to": [640, 1500], "seconds": 1.5}}, {"pointerUp": [640, 1500]},
     {"wait": 3}, {"dump": "steered"},
     {"pointerDown": [640, 1500]}, {"wait": 0.1}, {"pointerUp": [640, 1500]}, {"wait": 3}, {"dump": "stopped"},
     {"pointerDown": [640, 1500]}, {"wait": 0.1}, {"pointerUp": [640, 1500]}, {"wait": 50}, {"dump": "end"})");
    EXPECT_TRUE(shows(at["main"], "TAP TO RUN")) << at["main"]["texts"].dump();
    EXPECT_EQ(runSound(at["tapped"]), "play") << "the tap started the run and the lifted finger did not stop it";
    EXPECT_EQ(runSound(at["steered"]), "") << "the drags' releases left it running";
    EXPECT_GT(at["steered"]["crowd"].get<int>(), at["tapped"]["crowd"].get<int>()) << "still on the move, gathering allies";
    EXPECT_EQ(runSound(at["stopped"]), "stop");
    EXPECT_TRUE(shows(at["stopped"], "TAP TO RUN")) << "stopped, the hint comes back";
    EXPECT_EQ(at["end"]["panels"], json::array({"PanelWin"}));
    EXPECT_EQ(at["end"]["store"]["level"]["value"], 1);
}

TEST(TapToRun, SpaceStartsTheRunAndTheArrowsSteerWithoutHoldingIt) {
    TempDir dir;
    auto at = play(dir, R"(
     {"key": "Space"}, {"wait": 2}, {"dump": "tapped"},
     {"keyDown": "A"}, {"wait": 0.8}, {"keyUp": "A"}, {"wait": 0.5}, {"key": "D"}, {"wait": 2}, {"dump": "steered"},
     {"key": "Space"}, {"wait": 1}, {"dump": "stopped"})");
    EXPECT_EQ(runSound(at["tapped"]), "play");
    EXPECT_EQ(runSound(at["steered"]), "") << "steering keys, even a one-frame tap, keep the run going";
    EXPECT_EQ(runSound(at["stopped"]), "stop");
}

} // namespace
