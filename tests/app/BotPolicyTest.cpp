#include <gtest/gtest.h>

#include "app/BotPolicy.h"

namespace {

using Card = BotPolicy::UpgradeCard;
using P = productUpgrade;

struct UpgradeCase {
    const char* name;
    std::vector<Card> cards;
    std::optional<P> expected;
};

class ChooseUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(ChooseUpgrade, PicksTheCheapestAffordableHitPointsFirst) {
    const UpgradeCase& c = GetParam();
    EXPECT_EQ(BotPolicy::chooseUpgrade(c.cards), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooseUpgrade,
    ::testing::Values(
        UpgradeCase{"nothing affordable", {{P::Dame, 100, false}, {P::Armor, 100, false}, {P::Monney, 300, false}}, std::nullopt},
        UpgradeCase{"first purchase: damage before armour at the same price",
                    {{P::Dame, 100, true}, {P::Armor, 100, true}, {P::Monney, 300, false}}, P::Dame},
        UpgradeCase{"cards in another order keep the tie rule",
                    {{P::Monney, 100, true}, {P::Armor, 100, true}, {P::Dame, 100, true}}, P::Dame},
        UpgradeCase{"the cheaper armour after a damage level", {{P::Dame, 200, true}, {P::Armor, 100, true}, {P::Monney, 300, true}},
                    P::Armor},
        UpgradeCase{"income when it is the cheapest", {{P::Dame, 400, true}, {P::Armor, 400, true}, {P::Monney, 300, true}},
                    P::Monney},
        UpgradeCase{"hit points before income at equal price", {{P::Dame, 300, false}, {P::Armor, 300, true}, {P::Monney, 300, true}},
                    P::Armor},
        UpgradeCase{"a card showing its video face is not bought with coins",
                    {{P::Dame, 50, false}, {P::Armor, 200, true}, {P::Monney, 300, false}}, P::Armor}));

struct ButtonCase {
    const char* name;
    panelType screen;
    std::vector<std::string> buttons;
    bool video;
    int expected;
};

class PickButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PickButton, PressesWhatAPlayerWould) {
    const ButtonCase& c = GetParam();
    EXPECT_EQ(BotPolicy::pickButton(c.screen, c.buttons, c.video), c.expected) << c.name;
}

const std::string kWin = "Canvas/PanelWin/Frame/";
const std::string kLose = "Canvas/PanelLose/Frame/";

INSTANTIATE_TEST_SUITE_P(
    Table, PickButton,
    ::testing::Values(
        ButtonCase{"win: the way on without a video", panelType::PanelWin, {kWin + "BtnClaimX", kWin + "BtnNext"}, false, 1},
        ButtonCase{"win: the multiplied payout when a video is wanted", panelType::PanelWin,
                   {kWin + "BtnClaimX", kWin + "BtnNext"}, true, 0},
        ButtonCase{"win: only the video button yet, none wanted: wait", panelType::PanelWin, {kWin + "BtnClaimX"}, false, -1},
        ButtonCase{"win: the gift pop-up's hat before the way on", panelType::PanelWin,
                   {kWin + "BtnNext", "Canvas/PanelWin/PanelGiftProcess/Frame/BtnClaim",
                    "Canvas/PanelWin/PanelGiftProcess/Frame/BtnClose"},
                   false, 1},
        ButtonCase{"win: five stars on the rating prompt", panelType::PanelWin,
                   {"Canvas/PanelWin/PanelRate/Frame/Stars/Star1", "Canvas/PanelWin/PanelRate/Frame/Stars/Star5",
                    "Canvas/PanelWin/PanelRate/Frame/BtnClose"},
                   false, 1},
        ButtonCase{"lose: replay", panelType::PanelLose, {kLose + "BtnClaimX", kLose + "ButtonReplay"}, false, 1},
        ButtonCase{"lose: the video now and then", panelType::PanelLose, {kLose + "BtnClaimX", kLose + "ButtonReplay"}, true, 0},
        ButtonCase{"daily: claim, not close", panelType::PanelDaily,
                   {"Canvas/PanelDaily/Frame/BtnClose", "Canvas/PanelDaily/Frame/Buttons/BtnClaim",
                    "Canvas/PanelDaily/Frame/Buttons/BtnClaimX"},
                   false, 1},
        ButtonCase{"daily: claimed already, close", panelType::PanelDaily, {"Canvas/PanelDaily/Frame/BtnClose"}, false, 0},
        ButtonCase{"gift box: open it, then go on", panelType::PanelGiftBox,
                   {"Canvas/PanelGiftBox/Frame/BtnContinue", "Canvas/PanelGiftBox/Frame/BtnGetIt"}, false, 1},
        ButtonCase{"spin: a free spin before closing", panelType::PanelSpin,
                   {"Canvas/PanelSpin/Frame/BtnClose", "Canvas/PanelSpin/Frame/BtnSpin"}, false, 1},
        ButtonCase{"spin: a spin for a video is not free", panelType::PanelSpin,
                   {"Canvas/PanelSpin/Frame/BtnClose", "Canvas/PanelSpin/Frame/BtnSpinVideo"}, false, 0},
        ButtonCase{"key chests: a chest before going on", panelType::PanelGiftKey,
                   {"Canvas/PanelGiftKey/Frame/BtnContinue", "Canvas/PanelGiftKey/Frame/Chests/Chest3"}, false, 1},
        ButtonCase{"nothing on the screen", panelType::PanelGiftKey, {}, false, -1}));

TEST(TakesVideoOnResult, NowAndThenNotAlways) {
    std::vector<int> taken;
    for (int n = 0; n <= 9; ++n)
        if (BotPolicy::takesVideoOnResult(n)) taken.push_back(n);
    EXPECT_EQ(taken, (std::vector<int>{3, 6, 9}));
}

struct ShopCase {
    const char* name;
    std::vector<BotPolicy::ShopCard> cards;
    int coins, reserve;
    std::optional<int> expected;
};

class ChooseShopCard : public ::testing::TestWithParam<ShopCase> {};

TEST_P(ChooseShopCard, BuysTheCheapestItKeepsTheReserveFor) {
    const ShopCase& c = GetParam();
    EXPECT_EQ(BotPolicy::chooseShopCard(c.cards, c.coins, c.reserve), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseShopCard,
                         ::testing::Values(ShopCase{"cheapest not owned", {{1, 300}, {2, 200}, {3, 100, true}}, 500, 100, 2},
                                           ShopCase{"the reserve holds it back", {{1, 300}, {2, 200}}, 250, 100, std::nullopt},
                                           ShopCase{"exactly the reserve left", {{1, 150}}, 250, 100, 1},
                                           ShopCase{"video-only cards are not for coins", {{1, 0}, {2, 400}}, 1000, 100, 2}));

TEST(VisitsConstruction, WhenTheBuildItemsPayForAStep) {
    EXPECT_FALSE(BotPolicy::visitsConstruction(1, 2));
    EXPECT_TRUE(BotPolicy::visitsConstruction(2, 2));
    EXPECT_FALSE(BotPolicy::visitsConstruction(5, -1)) << "nothing left to build";
}

} // namespace
