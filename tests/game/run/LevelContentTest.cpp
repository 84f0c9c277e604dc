// The shipped level templates: each carries its track pieces and pickups,
// so every level number can offer its key and its gift box, bonus levels
// count coins, and the pieces grow richer with the template number.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

json level(const std::string& name) {
    std::ifstream in(std::string(BR_CONTENT_DIR) + "/Level/" + name + ".json");
    return json::parse(in);
}

// Prefabs placed in a group of the level (one level down, and inside the
// machine prefabs that carry their own buttons: not looked into).
std::multiset<std::string> group(const json& lv, const std::string& name) {
    std::multiset<std::string> out;
    for (const json& c : lv["children"])
        if (c.value("name", "") == name)
            for (const json& p : c["children"]) {
                if (p.contains("prefab")) out.insert(p["prefab"].get<std::string>().substr(8));
                if (p.contains("components"))
                    for (const json& comp : p["components"]) out.insert(comp["type"].get<std::string>());
            }
    return out;
}

const std::set<std::string> kMachines = {"BallScale", "DualPendulums", "Hammer", "SpikeSpin", "SpikeWall", "RollBall",
                                         "ButtonSpikeWalls", "SpikeGun", "SpikeDoors", "MobileDoors", "DualSwatter"};
const std::set<std::string> kButtonsAndTraps = {"BearTrap", "ButtonSpikeWalls", "SpikeGun", "SpikeDoors", "MobileDoors",
                                                "DualSwatter"};

int countOf(const std::multiset<std::string>& placed, const std::set<std::string>& kinds) {
    int n = 0;
    for (auto& p : placed) n += kinds.count(p) ? 1 : 0;
    return n;
}

TEST(LevelContent, NormalTemplatesGrowRicherAndOfferTheirPickups) {
    for (int t = 1; t <= 22; ++t) {
        SCOPED_TRACE("Level" + std::to_string(t));
        const json lv = level("Level" + std::to_string(t));
        const auto obstacles = group(lv, "Obstacles");
        const auto pickups = group(lv, "Pickups");
        EXPECT_EQ(obstacles.count("TrackLooks"), 1u) << "the pieces' materials";
        EXPECT_GE(obstacles.count("BoostPad"), 1u);
        EXPECT_EQ(pickups.count("Key"), 1u) << "every level number may offer its key";
        EXPECT_EQ(pickups.count("GiftBox"), 1u);
        if (t == 1) {
            EXPECT_EQ(obstacles.size(), 3u) << "level 1: the looks, a boost pad and one hazard";
            EXPECT_EQ(countOf(obstacles, kMachines), 0);
        }
        if (t >= 3) {
            EXPECT_GE(countOf(obstacles, kMachines), 1);
        }
        // The template played as level 6 (after the first bonus level) is the fifth.
        EXPECT_EQ(countOf(obstacles, kButtonsAndTraps) > 0, t >= 5);
    }
}

TEST(LevelContent, BonusTemplatesCountCoins) {
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE("LevelBonus" + std::to_string(t));
        const auto pickups = group(level("LevelBonus" + std::to_string(t)), "Pickups");
        EXPECT_EQ(pickups.count("GameBonusManager"), 1u);
        EXPECT_GE(pickups.count("CoinLine") + pickups.count("CoinCurve") + pickups.count("CoinArc"), 6u);
        EXPECT_EQ(pickups.count("Key"), 1u) << "a bonus level number is a multiple of 5: it offers both";
        EXPECT_EQ(pickups.count("GiftBox"), 1u);
    }
}

} // namespace
