// The gift box: the weighted prize draw, the shared random hat draw, and the
// panel's coin, hat and no-hat-left prizes.
#include "MetaFixture.h"
#include "game/meta/eventPanelGiftBox.h"
#include "game/meta/hatDraw.h"
#include "game/run/eventLoadLevel.h"

namespace {

using engine::Prefs;

// Each pair is a ratio and a coin amount. An amount of 0 makes the row a hat prize.
std::vector<dataGiftBox> rows(std::vector<std::pair<int, int>> ratioCoins) {
    std::vector<dataGiftBox> out;
    for (auto [ratio, coins] : ratioCoins) {
        dataGiftBox r;
        r.ratio = ratio;
        r.coint = coins;
        out.push_back(r);
    }
    return out;
}

// The draw adds up the ratios and stops at the first row whose sum is greater than r. The cases
// take r from 0 to 99, so a ratio reads as a percentage when the table adds up to 100.
TEST(GiftBoxDraw, FirstRowWhoseRunningSumPassesR) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> table;
        int r;
        int row;
    };
    // For 50/30/20 the sums are 50, 80 and 100: r = 49 is below 50 and gives row 0, r = 50 is not
    // and gives row 1. With a sum of 90, the values 90 to 99 pass no row and fall back to row 0.
    // For 60/60/10 the sum is already 120 at row 1, so row 2 cannot be reached.
    const Case cases[] = {
        {"50/30/20, r = 0", {{50, 100}, {30, 300}, {20, 0}}, 0, 0},
        {"50/30/20, r = 49", {{50, 100}, {30, 300}, {20, 0}}, 49, 0},
        {"50/30/20, r = 50", {{50, 100}, {30, 300}, {20, 0}}, 50, 1},
        {"50/30/20, r = 79", {{50, 100}, {30, 300}, {20, 0}}, 79, 1},
        {"50/30/20, r = 80", {{50, 100}, {30, 300}, {20, 0}}, 80, 2},
        {"50/30/20, r = 99", {{50, 100}, {30, 300}, {20, 0}}, 99, 2},
        {"sum 90, r = 89", {{50, 100}, {30, 300}, {10, 0}}, 89, 2},
        {"sum 90, r = 90 goes to row 0", {{50, 100}, {30, 300}, {10, 0}}, 90, 0},
        {"sum 90, r = 99 goes to row 0", {{50, 100}, {30, 300}, {10, 0}}, 99, 0},
        {"past 100 never wins", {{60, 100}, {60, 300}, {10, 0}}, 99, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(drawGiftRow(rows(c.table), c.r), c.row) << c.name;
}

// A hat can be drawn when it is for sale, not yet owned, and its lock level has been reached;
// level 5 is enough for a lock at 5. The pre-owned hat and the calendar hat are in no expected
// list.
TEST(HatDraw, EligibleHatsAndTheEmptyList) {
    // Hat 0 pre-owned, 1 for sale, 2 locked to level 5, 3 a calendar hat, 4 for sale.
    struct Case {
        const char* name;
        // The ids already owned. Hat 0 is left out of the draw even though no case lists it here.
        std::vector<int> open;
        int level;
        std::vector<int> eligible;
    };
    const Case cases[] = {
        {"fresh, level 0", {}, 0, {1, 4}},
        {"at the lock level", {}, 5, {1, 2, 4}},
        {"one owned", {1}, 0, {4}},
        {"every eligible hat owned", {1, 4}, 0, {}},
    };
    // A fixed seed repeats the same draws on each run.
    engine::Random random(3);
    for (const Case& c : cases) {
        EXPECT_EQ(eligibleHats(MetaFixture::hats(), c.open, c.level), c.eligible) << c.name;
        std::vector<int> candidates;
        for (int i = 0; i < 20; ++i) {
            // The same vector is passed in all twenty times, so the call has to replace its
            // contents. If it appended, the second pass would find {1, 4, 1, 4}.
            const std::optional<int> id = indexhatRandom(random, MetaFixture::hats(), c.open, c.level, &candidates);
            EXPECT_EQ(candidates, c.eligible) << c.name;
            if (c.eligible.empty()) {
                // With nothing to draw the result is empty and not an id, since 0 is itself a
                // valid hat.
                EXPECT_FALSE(id) << c.name;
            } else {
                // Fatal on purpose, because the next check reads the value.
                ASSERT_TRUE(id) << c.name;
                EXPECT_TRUE(menuProductShop::contains(c.eligible, *id)) << c.name << " drew " << *id;
            }
        }
    }
}

// Most tests build a small panel with a table whose outcome is certain, and then open it with a
// chosen video answer. The one for the caption loads the game's own panel.
class GiftBox : public MetaFixture {
public:
    eventPanelGiftBox* panel = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* amount = nullptr;
    engine::GameObject* lid = nullptr;
    engine::GameObject* getIt = nullptr;

    void SetUp() override {
        MetaFixture::SetUp();
        buildProfile();
        buildSound();
        buildCatalogue();
        // A hat prize is worn at once, so a hero with hat objects has to exist.
        buildHero();
    }

    void buildPanel(std::vector<std::pair<int, int>> table) {
        auto* o = inactive("giftBox");
        panel = o->addComponent<eventPanelGiftBox>();
        panel->listDataGiftBox = rows(std::move(table));
        panel->sprCoint.name = "coin";
        icon = w().createObject("icon", &o->transform())->addComponent<engine::Image>();
        amount = w().createObject("amount", &o->transform())->addComponent<engine::Text>();
        lid = w().createObject("box", &o->transform());
        getIt = w().createObject("getIt", &o->transform());
        panel->imgIconGift = icon;
        panel->txtGift = amount;
        panel->box = lid;
        panel->btnGetIt = getIt;
        // Switched on last, so the panel starts with its table, texts and button already wired.
        o->setActive(true);
        frames(1);
    }
    // The video's answer must be set before the press that asks for it. The wait of 1.2 seconds
    // then lets the opening play out before the prize is checked.
    void open(engine::AdOutcome outcome) {
        adsAnswer(outcome);
        panel->eventClickGetIt();
        seconds(1.2);
    }
};

TEST_F(GiftBox, CoinPrizePaysAndShowsTheAmount) {
    // A ratio of 100 on the first row takes all values from 0 to 99, so the prize is certain.
    buildPanel({{100, 250}, {0, 0}});
    open(engine::AdOutcome::Complete);
    EXPECT_EQ(infoPlayer::cointPlayer, 250);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), 250);
    EXPECT_EQ(amount->text, "+250");
    EXPECT_EQ(icon->sprite.name, "coin");
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_FALSE(getIt->activeSelf());
    // A second press after the box is open pays nothing more.
    open(engine::AdOutcome::Complete);
    EXPECT_EQ(infoPlayer::cointPlayer, 250);
}

TEST_F(GiftBox, CancelledVideoLeavesTheBoxClosed) {
    // The only row would surely pay 250, so a balance of 0 shows that the cancelled video stopped
    // the prize.
    buildPanel({{100, 250}});
    open(engine::AdOutcome::Cancel);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_TRUE(getIt->activeSelf());
}

TEST_F(GiftBox, HatPrizeIsOwnedAndWornAtOnce) {
    // The first row has ratio 0, and no r is below a sum of 0, so the hat row wins each time.
    // Which hat it gives is still random: 1 or 4.
    buildPanel({{0, 100}, {100, 0}});
    open(engine::AdOutcome::Complete);
    const int id = infoPlayer::hatSelect;
    EXPECT_TRUE(id == 1 || id == 4) << id;
    EXPECT_EQ(Prefs::getInt("hatSelect"), id);
    EXPECT_EQ(Prefs::getInt("HatOpen" + std::to_string(id)), 1);
    EXPECT_TRUE(menuProductShop::contains(catalogue->listHatOpen, id));
    EXPECT_EQ(icon->sprite.name, "hatIcon" + std::to_string(id));
    EXPECT_EQ(amount->text, "");
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    // The hero's hat objects are looked up by hat id, so their order has to match the ids.
    EXPECT_TRUE(heroHats->transform().child(static_cast<size_t>(id))->gameObject().activeSelf());
}

TEST_F(GiftBox, NoHatLeftPaysTheBestCoinPrizeAndNamesIt) {
    catalogue->grant(typeShop::Hat, 1);
    catalogue->grant(typeShop::Hat, 4);
    // A known starting value, so the last check can show that the coin prize changed nothing on
    // the hero.
    infoPlayer::hatSelect = 0;
    // The hat row is certain to win, but with hats 1 and 4 owned none is left. The replacement is
    // the largest coin amount in the table, 300, even though that row has ratio 0.
    buildPanel({{0, 100}, {0, 300}, {100, 0}});
    open(engine::AdOutcome::Complete);
    EXPECT_EQ(infoPlayer::cointPlayer, 300);
    EXPECT_EQ(amount->text, "+300");
    EXPECT_EQ(icon->sprite.name, "coin");
    EXPECT_EQ(infoPlayer::hatSelect, 0);
}

TEST_F(GiftBox, TheGamesPanelNamesAHatPrizeOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> table;
        bool everyHatOwned;
        bool named;
    };
    const Case cases[] = {
        {"coins", {{100, 250}, {0, 0}}, false, false},
        {"a hat", {{0, 250}, {100, 0}}, false, true},
        {"a hat row with every hat owned pays coins", {{0, 250}, {100, 0}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Done after the restart, so that the hats belong to this case alone.
        if (c.everyHatOwned) {
            catalogue->grant(typeShop::Hat, 1);
            catalogue->grant(typeShop::Hat, 4);
        }
        engine::GameObject* o = w().system<engine::Content>().instantiate("Prefabs/UI/PanelGiftBox");
        ASSERT_NE(o, nullptr);
        panel = o->getComponent<eventPanelGiftBox>();
        // The rows are replaced before the panel is switched on, which keeps the prize certain
        // while the layout stays the game's own.
        panel->listDataGiftBox = rows(c.table);
        o->setActive(true);
        frames(1);
        ASSERT_NE(panel->titleHatReward.get(), nullptr) << "the panel has its caption";
        // activeInHierarchy also counts the parents, so the caption passes as hidden whichever
        // object above it is switched off.
        EXPECT_FALSE(panel->titleHatReward->activeInHierarchy()) << "nothing named before the box opens";
        ASSERT_NE(panel->txtNext.get(), nullptr) << "the panel has its way on";
        EXPECT_EQ(panel->txtNext->text, "NO, THANKS") << "moving on before the box opens refuses it";
        open(engine::AdOutcome::Complete);
        EXPECT_EQ(panel->txtNext->text, "NEXT") << "a prize was taken: nothing is refused";
        EXPECT_EQ(panel->titleHatReward->activeInHierarchy(), c.named);
        // The hat is worn at once, so hatSelect holds the id that was just drawn.
        EXPECT_EQ(panel->txtHatReward->text, c.named ? "Hat no. " + std::to_string(infoPlayer::hatSelect) : "");
        // Opened again, the panel names nothing until its next prize.
        o->setActive(false);
        o->setActive(true);
        frames(1);
        EXPECT_FALSE(panel->titleHatReward->activeInHierarchy());
        EXPECT_EQ(panel->txtNext->text, "NO, THANKS");
    }
}

TEST_F(GiftBox, MovingOnWithTheKeysCompleteOpensTheKeyChests) {
    buildPanels();
    // The loader is never started here: only its key count is read.
    auto* loader = inactive("loader")->addComponent<eventLoadLevel>();
    // The player holds exactly this many keys, which is what makes moving on lead to the chests.
    // The box itself is never opened here.
    loader->allKey = 3;
    eventLoadLevel::instance = loader;
    infoPlayer::key = 3;
    buildPanel({{100, 250}});
    panel->eventNext();
    frames(1);
    EXPECT_TRUE(panelObjects[static_cast<size_t>(panelType::PanelGiftKey)]->activeSelf());
}

} // namespace
