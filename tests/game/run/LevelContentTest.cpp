// The shipped level templates: each carries its track pieces and pickups,
// so every level number can offer its key and its gift box, bonus levels
// count coins, and the pieces grow richer with the template number.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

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

json prefab(const std::string& name) {
    std::ifstream in(std::string(BR_CONTENT_DIR) + "/Prefabs/" + name + ".json");
    return json::parse(in);
}

// The kind the prefab's trackPiece gives it; "" for a prefab that is no track piece.
std::string kindOf(const std::string& name) {
    if (name.find('/') != std::string::npos || !std::ifstream(std::string(BR_CONTENT_DIR) + "/Prefabs/" + name + ".json"))
        return "";
    for (const json& c : prefab(name).value("components", json::array()))
        if (c["type"] == "trackPiece") return c.value("kind", "Hazard");
    return "";
}

// Whether a component of that type sits anywhere in the tree, nested prefabs included.
bool holds(const json& node, const std::string& type) {
    for (const json& c : node.value("components", json::array()))
        if (c["type"] == type) return true;
    if (node.contains("prefab") && holds(prefab(node["prefab"].get<std::string>().substr(8)), type)) return true;
    for (const json& ch : node.value("children", json::array()))
        if (holds(ch, type)) return true;
    return false;
}

int machines(const std::multiset<std::string>& placed) {
    int n = 0;
    for (auto& p : placed) n += kindOf(p) == "Machine" ? 1 : 0;
    return n;
}

// Pieces the crowd must time or step around: a button that sets a machine off, or a trap.
int buttonsAndTraps(const std::multiset<std::string>& placed) {
    int n = 0;
    for (auto& p : placed)
        if (!kindOf(p).empty()) {
            const json tree = prefab(p);
            n += holds(tree, "onTriggerButton") || holds(tree, "obsBearTrap") ? 1 : 0;
        }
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
            EXPECT_EQ(machines(obstacles), 0);
        }
        if (t >= 3) {
            EXPECT_GE(machines(obstacles), 1);
        }
        // The template played as level 6 (after the first bonus level) is the fifth.
        EXPECT_EQ(buttonsAndTraps(obstacles) > 0, t >= 5);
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

// The bot, the level table and these checks read a piece's kind from its
// prefab: a piece placed without one would be counted nowhere.
TEST(LevelContent, EveryPlacedPieceSaysItsKind) {
    std::vector<std::string> names;
    for (int t = 1; t <= 22; ++t) names.push_back("Level" + std::to_string(t));
    for (int t = 1; t <= 3; ++t) names.push_back("LevelBonus" + std::to_string(t));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const json lv = level(name);
        for (const json& g : lv["children"]) {
            const std::string group = g.value("name", "");
            if (group != "Obstacles" && group != "Pickups") continue;
            for (const json& p : g["children"]) {
                if (!p.contains("prefab")) continue; // the bonus track's coin counter
                const std::string piece = p["prefab"].get<std::string>().substr(8);
                if (piece == "TrackLooks") continue; // the pieces' materials, no piece
                const std::string kind = kindOf(piece);
                EXPECT_FALSE(kind.empty()) << piece << " in " << group << " has no trackPiece";
                EXPECT_EQ(kind == "Pickup", group == "Pickups") << piece << " is a " << kind << " in " << group;
            }
        }
    }
}

} // namespace
