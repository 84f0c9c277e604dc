// Level 1's track as a player meets it, through the binary: the boost pad off
// the centre line is taken and gone, the saw on the right kills the lone
// player, and the lose panel follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RunBinary.h"

using nlohmann::json;

namespace {

bool heard(const json& sounds, const std::string& source, const std::string& clip) {
    return std::any_of(sounds.begin(), sounds.end(),
                       [&](const json& s) { return s["source"] == source && s["clip"] == clip && s["action"] == "play"; });
}
bool lists(const json& list, const std::string& what) { return std::find(list.begin(), list.end(), what) != list.end(); }

TEST(Track, LevelOneBoostPadThenTheSaw) {
    TempDir dir;
    const json script = json::array({
        {{"wait", 0.5}}, {{"click", "Canvas/PanelDaily/Frame/BtnClose"}}, {{"wait", 0.1}}, {{"dump", "start"}},
        {{"pointerDown", {540, 1200}}},
        // Left onto the boost pad's lane (x about -2.7), then on to z = 60.
        {{"drag", {{"from", {540, 1200}}, {"to", {340, 1200}}, {"seconds", 1.0}}}}, {{"wait", 7.0}}, {{"dump", "boost"}},
        // Right into the saw's lane (x about 3.4) until past z = 140.
        {{"drag", {{"from", {340, 1200}}, {"to", {790, 1200}}, {"seconds", 1.0}}}}, {{"wait", 9.0}}, {{"dump", "saw"}},
        {{"wait", 4.5}}, {{"dump", "lost"}},
    });
    const auto file = dir.write("script.json", script.dump());
    const auto r = runBinary({"--headless", "--scene", "SampleScene", "--data-dir", (dir.path / "data").string(),
                              "--script", file.string(), "--report", (dir.path / "report.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json report = json::parse(readFile(dir.path / "report.json"));
    ASSERT_EQ(report["result"], "ok") << report.dump(2);
    const json& snaps = report["snapshots"];
    ASSERT_EQ(snaps.size(), 4u);

    const json& start = snaps[0];
    EXPECT_TRUE(lists(start["track"]["hidden"], "Pickups/Key")) << "level 1 offers no key";
    EXPECT_TRUE(lists(start["track"]["hidden"], "Pickups/GiftBox")) << "nor a gift box";
    EXPECT_FALSE(lists(start["track"]["hidden"], "Obstacles/BoostPad1"));

    const json& boost = snaps[1];
    EXPECT_TRUE(lists(boost["track"]["hidden"], "Obstacles/BoostPad1")) << boost["track"].dump();
    EXPECT_TRUE(heard(boost["sounds"], "audioSourceInGame", "audioClipFlash")) << boost["sounds"].dump();
    EXPECT_EQ(boost["crowd"], 1);

    const json& saw = snaps[2];
    EXPECT_EQ(saw["crowd"], 0);
    EXPECT_TRUE(heard(saw["sounds"], "audioCollisionObs", "audioClipDie")) << saw["sounds"].dump();
    EXPECT_FALSE(lists(saw["track"]["hidden"], "Obstacles/Saw1")) << "a saw met on foot stays";

    EXPECT_EQ(snaps[3]["panels"], json::array({"PanelLose"}));
}

} // namespace
