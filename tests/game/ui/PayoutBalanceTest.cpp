// The payouts as the content sets them, against the upgrade prices: the
// first upgrade is within reach after two or three won levels, not after one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/ui/ResultText.h"

namespace {

using nlohmann::json;

json contentFile(const std::string& resource) {
    std::ifstream in(std::filesystem::path(BR_CONTENT_DIR) / (resource + ".json"));
    return json::parse(in);
}

const json* component(const json& node, const std::string& type) {
    if (node.contains("components"))
        for (const json& c : node["components"])
            if (c.value("type", "") == type) return &c;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (const json* found = component(child, type)) return found;
    return nullptr;
}

// The cheapest first level of an upgrade: priceBase × (ratio div 100) × 1.
int cheapestFirstUpgrade() {
    const json scene = contentFile("scenes/SampleScene");
    int best = 1 << 30;
    for (const json& root : scene["roots"])
        if (const json* menu = component(root, "menuUpgrade"))
            for (const json& row : (*menu)["listPrice"])
                best = std::min(best, row["priceBase"].get<int>() * (row["ratio"].get<int>() / 100));
    return best;
}

TEST(PayoutBalance, TheFirstUpgradeTakesTwoOrThreeWins) {
    const json win = contentFile("Prefabs/UI/PanelWin");
    const json* panel = component(win, "eventPanelWin");
    ASSERT_TRUE(panel);
    const int price = cheapestFirstUpgrade();
    ASSERT_GT(price, 0) << "every upgrade level has a price";
    // A new player has no income upgrade.
    const int oneWin = infoPower::income((*panel)["cointGiftNomal"].get<float>(), (*panel)["raitoPlus"].get<float>(), 0);
    EXPECT_LT(oneWin, price) << "one win does not buy an upgrade";
    EXPECT_GE(3 * oneWin, price) << "three wins do";
    EXPECT_GE(oneWin * (*panel)["claimX"].get<int>(), price) << "one win with the video does";

    const json lose = contentFile("Prefabs/UI/PanelLose");
    const json* losePanel = component(lose, "eventPanelLose");
    ASSERT_TRUE(losePanel);
    const int oneLoss = infoPower::income((*losePanel)["cointGift"].get<float>(), (*losePanel)["raitoPlus"].get<float>(), 0);
    EXPECT_GT(oneLoss, 0) << "a loss still pays something";
    EXPECT_LT(oneLoss, oneWin) << "but less than a win";
}

// Each gift of the track names a hat the player's hat holder has, and shows that hat's own icon.
TEST(PayoutBalance, TheGiftTrackNamesRealHats) {
    const json hats = contentFile("Prefabs/Hats/HatSet");
    const int hatCount = static_cast<int>(hats["children"].size());
    const json win = contentFile("Prefabs/UI/PanelWin");
    const json* panel = component(win, "eventPanelWin");
    ASSERT_TRUE(panel);
    ASSERT_FALSE((*panel)["listDataProcess"].empty());
    for (const json& row : (*panel)["listDataProcess"]) {
        const int id = row["idIcon"].get<int>();
        EXPECT_GT(id, 0);
        EXPECT_LT(id, hatCount);
        char icon[16];
        std::snprintf(icon, sizeof icon, "hatIcon%02d", id);
        EXPECT_EQ(row["sprIcon"].get<std::string>(), icon);
        EXPECT_NE(id, 39) << "the daily calendar's hats are its own";
        EXPECT_NE(id, 40);
    }
}

} // namespace
