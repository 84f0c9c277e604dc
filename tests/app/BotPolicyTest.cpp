/*
 * Pins down the decisions of BotPolicy without a running game: plain values go in and the returned
 * choice is compared. The upgrade, button, shop and lane choices are table-driven, each table
 * feeding a parameterised test that prints the row's name when it fails. The steering part builds
 * roads from boxes on the x/z plane, using trap, crowdAt and alliesBehindGate, and checks either
 * the lane that chooseLane returns or the cost that laneCost gives to a lane.
 */
#include <gtest/gtest.h>

#include "app/BotPolicy.h"

namespace {

using Card = BotPolicy::UpgradeCard;
using P = productUpgrade;

// Cards are written as kind, price and whether the coin face can be bought; the video face is left
// at its default. An expected nullopt means nothing is bought.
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

// Price decides first and kind only breaks ties, in the order Dame, Armor, Monney whatever the
// order of the cards. At 400, 400 and 300 the income card wins on price; at 100 each Dame wins
// even when listed last. A card without its coin face is skipped, however cheap: Dame at 50 loses
// to Armor at 200.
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

// Like UpgradeCase, but the fourth card value says whether a video is offered for the card. An
// expected nullopt means no video is watched.
struct VideoUpgradeCase {
    const char* name;
    std::vector<Card> cards; // kind, price, coin face, video face
    std::optional<P> expected;
};

class ChooseVideoUpgrade : public ::testing::TestWithParam<VideoUpgradeCase> {};

TEST_P(ChooseVideoUpgrade, HitPointsByVideoOnlyWhenCoinsBuyNothing) {
    const VideoUpgradeCase& c = GetParam();
    EXPECT_EQ(BotPolicy::chooseVideoUpgrade(c.cards), c.expected) << c.name;
}

// Here kind comes before price, unlike the coin table: Dame at 900 beats Monney at 300, and price
// only decides between Dame and Armor. One card that coins can still buy rules out a video
// altogether, as Armor at 100 does in the row that expects nullopt.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseVideoUpgrade,
    ::testing::Values(
        VideoUpgradeCase{"short of coins: the cheaper hit-points card",
                         {{P::Dame, 300, false, true}, {P::Armor, 200, false, true}, {P::Monney, 600, false, true}}, P::Armor},
        VideoUpgradeCase{"equal prices: damage", {{P::Armor, 200, false, true}, {P::Dame, 200, false, true}}, P::Dame},
        VideoUpgradeCase{"hit points before a cheaper income",
                         {{P::Dame, 900, false, true}, {P::Armor, 900, false, true}, {P::Monney, 300, false, true}}, P::Dame},
        VideoUpgradeCase{"income when it is the only video offered",
                         {{P::Dame, 900, false, false}, {P::Armor, 900, false, false}, {P::Monney, 300, false, true}},
                         P::Monney},
        VideoUpgradeCase{"coins still buy a card: no video",
                         {{P::Dame, 300, false, true}, {P::Armor, 100, true, false}, {P::Monney, 600, false, true}},
                         std::nullopt},
        VideoUpgradeCase{"no card offers a video", {{P::Dame, 300, false, false}, {P::Armor, 300, false, false}},
                         std::nullopt}));

// Runs both counters over 0 to 12. Results take a video on multiples of three, but not at 0;
// upgrades take one at 2 and then every fourth count. The two beats are independent, so both say
// yes at 6.
TEST(TakesVideo, NowAndThenOnTheirOwnBeats) {
    std::vector<int> result, upgrade;
    for (int n = 0; n <= 12; ++n) {
        if (BotPolicy::takesVideoOnResult(n)) result.push_back(n);
        if (BotPolicy::takesVideoForUpgrade(n)) upgrade.push_back(n);
    }
    EXPECT_EQ(result, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(upgrade, (std::vector<int>{2, 6, 10})) << "one visit in four to the main screen, never before a level is played";
}

// One screen as the bot sees it: the panel, the paths of its pressable buttons and whether a video
// is wanted. The expected value is an index into buttons, or -1 to press nothing and wait.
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

// The result is a position in the row's own list, so reordering a row's buttons means changing its
// expected number too. Many rows put the wanted button second, which a policy that simply pressed
// the first one would fail. The video flag matters where a free way on stands beside a video
// button: the same two win buttons give 1 without it and 0 with it.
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

// Cards are written as id, coin price and, optionally, whether the card is already owned. The
// expected value is the card's id, not its position in the list.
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

// A card is bought only if the coins left afterwards are at least the reserve. From 250 with a
// reserve of 100, a price of 200 would leave 50 and is refused, while 150 leaves exactly 100 and
// is accepted. A price of 0 marks a card that coins cannot buy, so it must not count as the
// cheapest.
INSTANTIATE_TEST_SUITE_P(Table, ChooseShopCard,
                         ::testing::Values(ShopCase{"cheapest not owned", {{1, 300}, {2, 200}, {3, 100, true}}, 500, 100, 2},
                                           ShopCase{"the reserve holds it back", {{1, 300}, {2, 200}}, 250, 100, std::nullopt},
                                           ShopCase{"exactly the reserve left", {{1, 150}}, 250, 100, 1},
                                           ShopCase{"video-only cards are not for coins", {{1, 0}, {2, 400}}, 1000, 100, 2}));

// The arguments are the build items held and the price of the next step. Holding exactly the price
// is enough, and a price of -1 means no step is left, so no number of items leads to a visit.
TEST(VisitsConstruction, WhenTheBuildItemsPayForAStep) {
    EXPECT_FALSE(BotPolicy::visitsConstruction(1, 2));
    EXPECT_TRUE(BotPolicy::visitsConstruction(2, 2));
    EXPECT_FALSE(BotPolicy::visitsConstruction(5, -1)) << "nothing left to build";
}


// Steering, on a stretch of road as the level content lays it out.
namespace steer {

using Box = BotPolicy::Box;

// A bear trap's trigger box (1.6 square) at a point of the road.
Box trap(float x, float z) { return {x - 0.8f, x + 0.8f, z - 0.8f, z + 0.8f}; }
// The bear-trap gate of the templates: three traps closing the left half (x < 0.6).
const std::vector<Box> kTrapGate{trap(-2.0f, 55.4f), trap(-0.2f, 59.4f), trap(-3.4f, 59.4f)};
// An ally group waiting just past that gate, on the side the traps close.
std::vector<Box> alliesBehindGate() {
    // Eight bodies in two rows, each box 0.9 square. Together they span x from -3.33 to 0.12,
    // wholly within the side the traps close, and start at z = 62.85, beyond the last trap's far
    // edge at 60.2.
    std::vector<Box> out;
    for (float x : {-2.88f, -2.02f, -1.18f, -0.33f})
        for (float z : {63.3f, 64.15f}) out.push_back({x - 0.45f, x + 0.45f, z - 0.45f, z + 0.45f});
    return out;
}
// A crowd of about eight: its members' centres 0.8 to each side, their bodies 0.45 more.
BotPolicy::Crowd crowdAt(float x, float z, float reach = 0.8f) { return {x, z, reach + 0.45f, reach + 0.45f, 1.0f, 1.0f}; }

// One steering decision. The track lists dangers first, then buttons worth taking, then groups
// that attract the crowd. held is the lane chosen earlier, or kNoLane when there is none yet.
struct LaneCase {
    const char* name;
    BotPolicy::Crowd crowd;
    BotPolicy::Track track;
    float held;
    float lo, hi; // the chosen lane lies in [lo, hi]
};

class ChooseLane : public ::testing::TestWithParam<LaneCase> {};

// Rows give a range instead of one exact lane, so tuning the costs may move the result as long as
// the crowd stays on the right side with enough room.
TEST_P(ChooseLane, KeepsTheCrowdOutOfHarm) {
    const LaneCase& c = GetParam();
    const float lane = BotPolicy::chooseLane(c.crowd, c.track, c.held);
    EXPECT_GE(lane, c.lo) << c.name;
    EXPECT_LE(lane, c.hi) << c.name;
}

// The crowd's half width decides these rows. Past the first trap the two later ones leave a gap
// from x = -2.6 to -1.0, but a crowd of eight is 2.5 wide and cannot use it. The wide crowd
// reaches 1.8 + 0.45 = 2.25 to each side, and the edge traps end at -3.1 and 3.1, so only centres
// between -0.85 and 0.85 clear both. A fifth box value is the danger's weight, 3.0 for the door
// trap's button.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseLane,
    ::testing::Values(
        // The open side starts at 0.6; with its bodies a crowd of eight needs its centre past 1.85.
        LaneCase{"the trap gate: the open side, far enough that no body grazes the middle trap",
                 crowdAt(0.0f, 40.0f), {kTrapGate, {}, {}}, BotPolicy::kNoLane, 2.0f, 3.5f},
        LaneCase{"allies behind the gate do not draw the crowd into it", crowdAt(2.0f, 50.0f),
                 {kTrapGate, {}, alliesBehindGate()}, 2.0f, 2.0f, 3.5f},
        LaneCase{"a lane held past the first trap is not left for the side the later traps close",
                 crowdAt(2.0f, 57.2f), {kTrapGate, {}, alliesBehindGate()}, 2.0f, 2.0f, 3.5f},
        LaneCase{"a door trap's button (three times a danger) is passed on the side of a lone saw",
                 crowdAt(0.0f, 80.0f), {{{2.2f, 3.8f, 89.2f, 90.8f, 3.0f}, {-3.0f, -2.0f, 92.0f, 93.0f}}, {}, {}},
                 BotPolicy::kNoLane, -3.5f, 0.0f},
        LaneCase{"a wide crowd keeps to the middle between two hazards at the edges",
                 crowdAt(0.0f, 30.0f, 1.8f), {{trap(-3.9f, 40.0f), trap(3.9f, 40.0f)}, {}, {}}, BotPolicy::kNoLane,
                 -1.0f, 1.0f},
        LaneCase{"the spike doors' button is taken", crowdAt(0.0f, 60.0f), {{}, {{-3.8f, -2.2f, 70.0f, 71.6f}}, {}},
                 BotPolicy::kNoLane, -3.5f, -2.0f}));

// However many tries a level takes, the lean that varies a replay never
// steers a lone runner from the start line past the ally group waiting in
// the middle of a clear road (lanes -2 to 2 reach it).
TEST(ReplayLean, NeverOutweighsAnAllyGroup) {
    // The group spans x from -1.72 to 1.72. The crowd below reaches 0.82 + 0.45 = 1.27 to each
    // side, so from lane 2 it still covers x = 0.73 and meets the group, while from lane 3 it
    // would start at 1.73 and miss it.
    std::vector<Box> allies;
    for (float x : {-1.27f, -0.42f, 0.42f, 1.27f})
        for (float z : {22.0f, 22.85f}) allies.push_back({x - 0.45f, x + 0.45f, z - 0.45f, z + 0.45f});
    EXPECT_EQ(BotPolicy::replayLean(1), 0.0f) << "the first try leans nowhere";
    // A negative product needs two non-zero leans of opposite sign, whichever side comes first.
    EXPECT_LT(BotPolicy::replayLean(2) * BotPolicy::replayLean(3), 0.0f) << "replays lean one way, then the other";
    for (int attempt = 1; attempt <= 12; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const float lane = BotPolicy::chooseLane(crowdAt(0.0f, 8.0f, 0.82f), {{}, {}, allies}, BotPolicy::kNoLane,
                                                 BotPolicy::replayLean(attempt));
        EXPECT_GE(lane, -2.0f);
        EXPECT_LE(lane, 2.0f);
    }
}

// Checks laneCost through pairs that mostly keep the road and change the lane or the crowd's
// position. A cost of exactly zero means nothing counts against the lane, so those checks use
// equality instead of a tolerance.
TEST(LaneCost, WhatCountsAndWhatNoLongerDoes) {
    const BotPolicy::Crowd crowd = crowdAt(1.0f, 50.0f);
    const BotPolicy::Track gate{kTrapGate, {}, {}};
    EXPECT_GT(BotPolicy::laneCost(1.0f, crowd, gate), 0.0f) << "bodies at 1.0 - 1.25 reach the middle trap's edge at 0.6";
    // The bodies begin at 3.0 - 1.25 = 1.75, well to the right of the gate's last edge at 0.6.
    EXPECT_EQ(BotPolicy::laneCost(3.0f, crowd, gate), 0.0f);
    EXPECT_GT(BotPolicy::laneCost(-1.0f, crowd, gate), BotPolicy::laneCost(-1.0f, crowdAt(1.0f, 40.0f), gate))
        << "a danger counts more the nearer it is";
    // A trap passed by the front but still under the rear members still counts.
    const BotPolicy::Track under{{trap(1.0f, 49.0f)}, {}, {}};
    // The trap covers z from 48.2 to 49.8. At z = 50 the crowd's rear is still at 49.0, over the
    // trap; at 52 it is at 51.0 and has left it.
    EXPECT_GT(BotPolicy::laneCost(1.0f, crowd, under), 0.0f);
    EXPECT_EQ(BotPolicy::laneCost(1.0f, crowdAt(1.0f, 52.0f), under), 0.0f) << "behind the last member";
    // Swerving across a trap just ahead costs, though the lane beyond it is clear.
    const BotPolicy::Track ahead{{trap(0.0f, 52.0f)}, {}, {}};
    // The trap starts at z = 51.2 and lies between lanes -3 and 3. From 50 the crowd would have to
    // cross it sideways; from 30 it has over 20 units to finish the move first.
    EXPECT_GT(BotPolicy::laneCost(3.0f, crowdAt(-3.0f, 50.0f), ahead), 0.0f);
    EXPECT_EQ(BotPolicy::laneCost(3.0f, crowdAt(-3.0f, 30.0f), ahead), 0.0f) << "far enough ahead to cross before it";
    // Lures never outweigh a danger, however many.
    std::vector<Box> many(30, Box{-0.5f, 0.5f, 70.0f, 71.0f});
    // Thirty lures lie just before a single trap in the same lane. The cost must stay above zero,
    // so the pull of lures may not add up until it cancels the danger.
    EXPECT_GT(BotPolicy::laneCost(0.0f, crowdAt(0.0f, 50.0f), {{trap(0.0f, 72.0f)}, {}, many}), 0.0f);
    // An empty track gives kNoLane even though lane 1.0 is held, so a held lane does not outlive
    // its reason.
    EXPECT_EQ(BotPolicy::chooseLane(crowd, {}, 1.0f), BotPolicy::kNoLane) << "nothing ahead: the weave";
    // A door trap's doors stand open inside the roadside walls: a wide crowd
    // at the edge of the road does not reach them.
    const BotPolicy::Track doorsOpen{{{-8.95f, -4.65f, 300.0f, 300.5f}, {4.65f, 8.95f, 300.0f, 300.5f}}, {}, {}};
    // By plain sums the crowd would reach -2.0 - 3.45 = -5.45, past the door's inner edge at
    // -4.65. The cost is still zero, so a bare box overlap is not enough here: the road's edge has
    // to limit how far the crowd counts.
    EXPECT_EQ(BotPolicy::laneCost(-2.0f, crowdAt(-2.0f, 290.0f, 3.0f), doorsOpen), 0.0f);
}

} // namespace steer

} // namespace
