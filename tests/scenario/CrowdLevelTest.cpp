// Level 2 played by script through the real binary: steering right through the
// allies grows the crowd, each join heard (less what the hazards take); the wall on the right then draws one
// member into a duel, heard as gunfire, and the crowd is one smaller for it.
#include <gtest/gtest.h>

#include <string>

#include "RunBinary.h"

using nlohmann::json;

namespace {

int count(const json& sounds, const std::string& clip) {
    int n = 0;
    for (const json& s : sounds) n += s["clip"] == clip && s["action"] == "play";
    return n;
}

TEST(CrowdLevel, LevelTwoGrowsTheCrowdAndAWallCostsOneMember) {
    TempDir dir;
    const std::string data = (dir.path / "data").string();
    ASSERT_EQ(runBinary({"store", "set", "level", "int", "1", "--data-dir", data}, dir.path).exitCode, 0);
    const json script = json::array({
        {{"wait", 0.5}}, {{"click", "Canvas/PanelDaily/Frame/BtnClose"}}, {{"wait", 0.3}},
        {{"pointerDown", {540, 1400}}}, {{"wait", 0.5}}, {{"dump", "start"}},
        {{"drag", {{"from", {540, 1400}}, {"to", {640, 1400}}, {"seconds", 1.0}}}},
        {{"wait", 8.3}}, {{"dump", "before-wall"}},
        {{"wait", 2.5}}, {{"dump", "after-wall"}},
    });
    const auto file = dir.write("script.json", script.dump());
    const auto r = runBinary({"--headless", "--scene", "SampleScene", "--data-dir", data, "--script", file.string(),
                              "--report", (dir.path / "report.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json report = json::parse(readFile(dir.path / "report.json"));
    ASSERT_EQ(report["result"], "ok") << report.dump(2);
    const json& snaps = report["snapshots"];
    ASSERT_EQ(snaps.size(), 3u);
    const json &start = snaps[0], &before = snaps[1], &after = snaps[2];

    EXPECT_EQ(start["crowd"], 1);
    const int grown = before["crowd"].get<int>();
    EXPECT_GE(grown, 8) << "two groups of allies joined";
    // Each group is heard; allies joining while the join sound still plays do not restart it.
    const int joins = count(before["sounds"], "audioClipConnectAllies");
    EXPECT_GE(joins, 2);
    EXPECT_LT(joins, grown - 1) << "a group joining together is not one restarted sound per ally";
    EXPECT_EQ(count(before["sounds"], "audioClipShooting"), 0) << "no duel yet";

    EXPECT_EQ(count(after["sounds"], "audioClipDie"), 0) << "no hazard on this stretch";
    EXPECT_EQ(after["crowd"].get<int>(), grown - 1) << "the duel cost exactly one member";
    EXPECT_GE(count(after["sounds"], "audioClipShooting"), 2) << "both sides fired";
    EXPECT_EQ(count(after["sounds"], "audioClipConnectAllies"), 0);
}

} // namespace
