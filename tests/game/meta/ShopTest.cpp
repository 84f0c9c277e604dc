// The cosmetic shop: owned lists from the store, card states, locks, buying
// with coins, unlocking by videos, wearing and taking off.
#include "MetaFixture.h"

namespace {

using engine::Prefs;

// Profile and sound are ready for each test, but the catalogue is not: it reads the owned keys
// while it is built, so a test must store its keys first.
class Shop : public MetaFixture {
public:
    void SetUp() override {
        MetaFixture::SetUp();
        buildProfile();
        buildSound();
    }
    // Call this after the store is filled and infoPlayer::load() has run. The shop opens on the
    // skin tab, so the switch to hats comes last.
    void openOnHats() {
        buildCatalogue();
        buildHero();
        buildShop();
        openShop();
        showHats();
    }
};

TEST_F(Shop, OpenListsComeFromTheStoreByBareDecimalKeysThenPreOwnedRows) {
    Prefs::setInt("HatOpen4", 1);
    Prefs::setInt("HatOpen01", 1); // not a key the game writes: hat 1 stays unowned
    Prefs::setInt("HatOpen3", 2);  // only 1 means owned
    Prefs::setInt("SkinsOpen2", 1);
    buildCatalogue();
    // Hat 4 comes from its stored key and hat 0 from its pre-owned row, which is appended after
    // the stored ones. Hat 1 is missing because "HatOpen01" is not its key, and hat 3 because its
    // value is 2.
    EXPECT_THAT(catalogue->listHatOpen, ::testing::ElementsAre(4, 0));
    EXPECT_THAT(catalogue->listSkinOpen, ::testing::ElementsAre(2, 0));
    EXPECT_TRUE(catalogue->listGunOpen.empty());
}

// One row gives the stored state and what the card of a single hat must then show. Exactly one of
// the three buttons is expected in each row.
struct StateCase {
    std::vector<int> owned; // "HatOpen" keys set before opening
    int worn;
    int id;
    const char* background;
    bool buy, use, remove;
};

TEST_F(Shop, CardStatesFollowOwnedAndWornIds) {
    const StateCase cases[] = {
        {{}, 0, 1, "lock", true, false, false},     // for sale
        {{1}, 0, 1, "open", false, true, false},    // owned, not worn
        {{1}, 1, 1, "worn", false, false, true},    // worn
        {{}, 0, 0, "worn", false, false, true},     // no hat is worn: card 0 is the worn one
        {{1, 4}, 4, 1, "open", false, true, false}, // another hat is worn
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " worn " + std::to_string(c.worn));
        // Each row starts from a restart, so that hats owned or worn in an earlier row do not leak
        // into the next. Without it the last rows would depend on the order of the table.
        restart();
        for (int id : c.owned) Prefs::setInt("HatOpen" + std::to_string(id), 1);
        Prefs::setInt("hatSelect", c.worn);
        // The worn id is written to the store directly, so infoPlayer has to load again before the
        // shop reads its own copy.
        infoPlayer::load();
        openOnHats();
        eventItemShop* k = card(c.id);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->bgItem->sprite.name, c.background);
        EXPECT_EQ(shown(k->buttonBuy), c.buy);
        EXPECT_EQ(shown(k->btnUse), c.use);
        EXPECT_EQ(shown(k->btnRemove), c.remove);
    }
}

TEST_F(Shop, ALevelLockHoldsBelowItsLevelAndSendsTheCardToTheEnd) {
    // The levels surround the lock of hat 2, which opens at 5: 4 is the last locked level and 5
    // the first open one.
    for (int level : {0, 4, 5, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        restart();
        Prefs::setInt("level", level);
        infoPlayer::load();
        openOnHats();
        eventItemShop* k = card(2);
        ASSERT_NE(k, nullptr);
        const bool locked = level < 5;
        EXPECT_EQ(shown(k->panelLock), locked);
        EXPECT_EQ(k->txtLock->text, "Level 5");
        const auto all = cards();
        // Gives a card's place in the shown order, so two cards can be compared without fixing the
        // whole list.
        const auto at = [&](eventItemShop* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
        EXPECT_GT(at(k), at(card(1))) << "locked: behind the cards for sale; open: dearer than hat 1";
    }
}

// No level is stored, so the level 5 lock of hat 2 would hold if the hat were not owned. Ownership
// has to win over the lock.
TEST_F(Shop, AnOwnedItemShowsNoLockNorBuyButtonsEvenUnderItsLevelLock) {
    Prefs::setInt("HatOpen2", 1);
    infoPlayer::load();
    openOnHats();
    eventItemShop* k = card(2);
    EXPECT_FALSE(shown(k->panelLock));
    EXPECT_FALSE(shown(k->buttonBuy));
    EXPECT_TRUE(shown(k->btnUse));
}

TEST_F(Shop, ADailyHatOpensOnlyWithItsCalendarDayAndIsNeverForSale) {
    for (int days : {0, 1, 2, 3}) {
        SCOPED_TRACE("hat days " + std::to_string(days));
        restart();
        Prefs::setInt("indexGiftDaily", days);
        infoPlayer::load();
        openOnHats();
        eventItemShop* k = card(3);
        // Hat 3 is the second gift of the calendar, so a count of 1 still leaves it locked and 2
        // opens it.
        const bool open = days >= 2;
        EXPECT_EQ(shown(k->panelLock), !open);
        if (!open) {
            EXPECT_EQ(k->txtLock->text, "Open Daily");
        }
        EXPECT_FALSE(shown(k->buttonBuy));
        EXPECT_EQ(k->bgItem->sprite.name, "lock"); // still not owned until the calendar grants it
    }
}

// Hats: 0 pre-owned, 1 for 100, 2 for 20 from level 5, 3 the calendar's second gift, 4 for 50.
TEST_F(Shop, OwnedCardsComeFirstThenTheCheapestThenTheLocked) {
    // Each row lists the keys to store and the full expected order of card ids. Fresh, hat 0 is
    // owned, hats 4 and 1 are for sale at 50 and 100, and hats 2 and 3 are locked. At level 6 hat
    // 2 joins the sale at 20 and moves ahead of hat 4.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        std::vector<int> ids;
    } cases[] = {
        {"fresh: the cheapest hat waits for its level", {}, {0, 4, 1, 2, 3}},
        {"a bought hat joins the owned", {{"HatOpen1", 1}}, {0, 1, 4, 2, 3}},
        {"its level reached, a locked hat is for sale by price", {{"level", 6}}, {0, 2, 4, 1, 3}},
        {"the calendar's hat given", {{"indexGiftDaily", 2}}, {0, 3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        for (auto& [k, v] : c.keys) Prefs::setInt(k, v);
        infoPlayer::load();
        // The order depends on exact prices and locks, so this test states its own rows. In row(),
        // the second value is the price, the fourth the level lock, the fifth the calendar gift
        // and the last marks a pre-owned item.
        buildCatalogue({row(0, 0, 0, 0, 0, true), row(1, 100, 3), row(2, 20, 2, 5), row(3, 0, 1, 0, 2), row(4, 50, 1)});
        buildHero();
        buildShop();
        openShop();
        showHats();
        std::vector<int> ids;
        for (auto* card : cards()) ids.push_back(card->id);
        EXPECT_EQ(ids, c.ids);
    }
}

// The price of hat 1 is 100, so this is the boundary where the purchase must still go through. The
// balance is checked both in memory and in the store, since the two could drift apart.
TEST_F(Shop, BuyingWithExactlyEnoughCoinsOwnsAndWearsTheHatAndLeavesNothing) {
    Prefs::setInt("cointPlayer", 100);
    infoPlayer::load();
    openOnHats();
    eventItemShop* k = card(1);
    k->eventBuyWithCoint();
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), 0);
    EXPECT_EQ(Prefs::getInt("HatOpen1"), 1);
    EXPECT_EQ(Prefs::getInt("hatSelect"), 1);
    EXPECT_TRUE(menuProductShop::contains(catalogue->listHatOpen, 1));
    EXPECT_EQ(k->bgItem->sprite.name, "worn");
    // Child i of each holder is the model of hat i. Buying must switch both the hero in the scene
    // and the preview in the shop.
    EXPECT_TRUE(heroHats->transform().child(1)->gameObject().activeSelf());
    EXPECT_TRUE(previewHats->transform().child(1)->gameObject().activeSelf());
    EXPECT_FALSE(previewHats->transform().child(0)->gameObject().activeSelf());
}

TEST_F(Shop, ASecondPressOnABoughtItemChargesNothing) {
    // The 250 coins would cover the price twice, so a second charge would go through and leave 50
    // instead of 150. With less money the test could pass merely for lack of coins.
    Prefs::setInt("cointPlayer", 250);
    infoPlayer::load();
    openOnHats();
    eventItemShop* k = card(1);
    k->eventBuyWithCoint();
    k->eventBuyWithCoint(); // the same frame: the card still shows its buy button
    EXPECT_EQ(infoPlayer::cointPlayer, 150);
}

TEST_F(Shop, TooFewCoinsBuyNothing) {
    // One coin below the price of 100, the counterpart of the purchase with exactly enough.
    Prefs::setInt("cointPlayer", 99);
    infoPlayer::load();
    openOnHats();
    card(1)->eventBuyWithCoint();
    EXPECT_EQ(infoPlayer::cointPlayer, 99);
    EXPECT_EQ(Prefs::getInt("HatOpen1"), 0);
    EXPECT_EQ(infoPlayer::hatSelect, 0);
}

TEST_F(Shop, TheLastRequiredVideoUnlocksAndWearsTheItemAndTakesNoCoins) {
    Prefs::setInt("cointPlayer", 500);
    infoPlayer::load();
    openOnHats();
    eventItemShop* k = card(1);
    EXPECT_EQ(k->txtBuyWithVideo->text, "0 / 3");
    // Each pass presses twice before any frame runs, so the second press falls while the first
    // video is pending. The count may rise by one per pass only, and the hat becomes owned on the
    // third, not before.
    for (int v = 1; v <= 3; ++v) {
        k->eventBuyWithVideo();
        k->eventBuyWithVideo(); // pressed again while the video plays: counts once
        frames(2);
        EXPECT_EQ(Prefs::getInt("countVideoHat1"), v);
        EXPECT_EQ(k->txtBuyWithVideo->text, std::to_string(v) + " / 3");
        EXPECT_EQ(menuProductShop::contains(catalogue->listHatOpen, 1), v == 3);
    }
    EXPECT_EQ(infoPlayer::hatSelect, 1);
    EXPECT_EQ(Prefs::getInt("HatOpen1"), 1);
    EXPECT_FALSE(shown(k->buttonBuy));
    // The balance was well above the price, so an unlock that also charged coins would show here.
    EXPECT_EQ(infoPlayer::cointPlayer, 500);
    k->eventBuyWithVideo(); // owned now: no more videos are asked for
    frames(2);
    EXPECT_EQ(Prefs::getInt("countVideoHat1"), 3);
}

TEST_F(Shop, VideoCountsSurviveReopeningAndACancelledVideoCountsNothing) {
    // One of the two videos was watched in an earlier session. The count must be read back from
    // the store when the card is built.
    Prefs::setInt("countVideoSkin1", 1);
    buildCatalogue();
    buildHero();
    buildShop();
    openShop();
    // The shop opens on skins, so this is skin 1 and not hat 1, which the type check below
    // confirms.
    eventItemShop* k = card(1);
    EXPECT_EQ(k->typeItem, typeShop::Skin);
    EXPECT_EQ(k->txtBuyWithVideo->text, "1 / 2");
    // The answer is set before the press, because the press starts the video that will end with
    // it.
    adsAnswer(engine::AdOutcome::Cancel);
    k->eventBuyWithVideo();
    frames(2);
    EXPECT_EQ(Prefs::getInt("countVideoSkin1"), 1);
    EXPECT_EQ(k->txtBuyWithVideo->text, "1 / 2");
    EXPECT_THAT(engine::Log::lines(), ::testing::Contains("Closed rewarded from: Banner Road Sponsors -> Completed False"));
}

TEST_F(Shop, WearingTakingOffAndTheSkinTab) {
    Prefs::setInt("HatOpen1", 1);
    Prefs::setInt("SkinsOpen2", 1);
    infoPlayer::load();
    openOnHats();
    // The card is looked up again for each step instead of kept in a pointer, so the test holds
    // whether or not wearing rebuilds the cards.
    card(1)->eventSelect();
    EXPECT_EQ(Prefs::getInt("hatSelect"), 1);
    EXPECT_EQ(card(1)->bgItem->sprite.name, "worn");
    EXPECT_EQ(card(0)->bgItem->sprite.name, "open");
    card(1)->eventRemove();
    EXPECT_EQ(Prefs::getInt("hatSelect"), 0);
    // Taking a hat off selects id 0, so the preview falls back to child 0 and the hat's model goes
    // from both the preview and the hero.
    EXPECT_EQ(shop->idProductSelect, 0);
    EXPECT_TRUE(previewHats->transform().child(0)->gameObject().activeSelf());
    EXPECT_FALSE(previewHats->transform().child(1)->gameObject().activeSelf());
    EXPECT_FALSE(heroHats->transform().child(1)->gameObject().activeSelf());

    // Type 0 is the skin tab and type 1 the hat tab. A frame runs after the switch before the new
    // cards are used.
    shop->selectType(0);
    frames(1);
    card(2)->eventSelect();
    EXPECT_EQ(Prefs::getInt("skinSelect"), 2);
    // Hats and skins have separate selections: wearing skin 2 must leave the hat at 0.
    EXPECT_EQ(Prefs::getInt("hatSelect"), 0);
}

TEST_F(Shop, ReopeningStartsOnSkinsAndTheShownTabDoesNotRebuild) {
    openOnHats();
    // The pointer of the first card serves as the mark of a rebuild. Choosing the tab already
    // shown must leave the same card object in front.
    eventItemShop* first = cards().front();
    shop->selectType(1);
    frames(1);
    EXPECT_EQ(cards().front(), first);
    EXPECT_EQ(tabs->transform().child(1)->gameObject().getComponent<engine::Image>()->sprite.name, "tabOn");
    shop->gameObject().setActive(false);
    frames(1);
    // The cards are gone one frame after the shop is hidden, so reopening builds a new list and
    // the old pointer must not be used any more.
    EXPECT_TRUE(cards().empty());
    openShop();
    EXPECT_EQ(shop->saveType, typeShop::Skin);
    EXPECT_EQ(cards().size(), 3u);
    EXPECT_EQ(cards().front()->typeItem, typeShop::Skin);
}

TEST_F(Shop, AHatOrSkinIdOutOfRangeInTheStoreShowsNoHatAndTheDefaultSkin) {
    // One id is above the range and one below it, so both ends of the check are tried, and neither
    // may index a model or a row.
    Prefs::setInt("hatSelect", 99);
    Prefs::setInt("skinSelect", -3);
    infoPlayer::load();
    buildCatalogue();
    buildHero();
    buildShop();
    auto* preview = w().createObject("preview")->addComponent<engine::MaterialSwitcher>();
    shop->skinnedMeshDetailSkin = preview;
    openShop();
    EXPECT_EQ(cards().size(), 3u);
    for (auto* c : cards()) EXPECT_NE(c->bgItem->sprite.name, "worn");
    showHats();
    EXPECT_EQ(cards().size(), 5u);
    for (size_t i = 0; i < previewHats->transform().childCount(); ++i)
        EXPECT_FALSE(previewHats->transform().child(i)->gameObject().activeSelf());
    for (size_t i = 0; i < heroHats->transform().childCount(); ++i)
        EXPECT_FALSE(heroHats->transform().child(i)->gameObject().activeSelf());
    // With no valid skin selected, no card is marked as worn, yet the preview still needs a
    // material and takes that of skin 0.
    EXPECT_EQ(preview->current(), "skin0");
}

// Content rules of the catalogue.
std::vector<std::string> ruleFailures(const menuProductShop& m) {
    engine::RuleReport report;
    // Runs the rules registered for the type directly on one component and keeps only the field
    // paths, so a test can name the spot of a failure without depending on its message.
    for (auto& rule : engine::typeInfoOf<menuProductShop>()->rules) rule(&m, report);
    std::vector<std::string> out;
    for (auto& f : report.failures()) out.push_back(f.field);
    return out;
}

TEST_F(Shop, TheCatalogueRulesRejectFreeRowsForSaleWrongIdsAndMissingDailyHats) {
    // Builds tables that break no rule. Faults are planted in a copy of these, so each failure can
    // be traced to its fault.
    auto sound = [](menuProductShop& m) {
        m.listDataProductHat.clear();
        // The table needs 41 rows because the calendar's hats sit at 39 and 40, where i - 38 gives
        // them gifts 1 and 2. Only hat 0 is pre-owned.
        for (int i = 0; i < 41; ++i) m.listDataProductHat.push_back(row(i, 100, 1, 0, i >= 39 ? i - 38 : 0, i == 0));
        m.listDataProductSKin = {row(0, 0, 0, 0, 0, true), row(1, 10, 1)};
    };
    auto* m = w().createObject("rules")->addComponent<menuProductShop>();
    sound(*m);
    // The unspoiled tables must pass first. Otherwise a failure found below might not come from
    // the planted fault.
    EXPECT_THAT(ruleFailures(*m), ::testing::IsEmpty());

    // A fault is one change to sound tables and the path of the field that must be reported for
    // it.
    struct Fault {
        const char* name;
        void (*plant)(menuProductShop&);
        const char* field;
    };
    const Fault faults[] = {
        {"price 0", [](menuProductShop& x) { x.listDataProductHat[5].priceItem = 0; }, "listDataProductHat/5/priceItem"},
        {"no videos", [](menuProductShop& x) { x.listDataProductSKin[1].countVideo = -1; }, "listDataProductSKin/1/countVideo"},
        {"id off place", [](menuProductShop& x) { x.listDataProductHat[7].id = 8; }, "listDataProductHat/7/id"},
        {"daily hat moved", [](menuProductShop& x) { x.listDataProductHat[40].indexDaily = 0; }, "listDataProductHat/40/indexDaily"},
        {"default skin for sale", [](menuProductShop& x) { x.listDataProductSKin[0].isPreOwned = false; }, "listDataProductSKin/0"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // Both tables are filled anew for each fault, so the faults never add up.
        sound(*m);
        f.plant(*m);
        // One fault may break more than one rule, so the expected path only has to be among those
        // reported.
        EXPECT_THAT(ruleFailures(*m), ::testing::Contains(std::string(f.field)));
    }
}

TEST_F(Shop, TheGameCatalogueKeepsItsPromises) {
    auto& content = w().system<engine::Content>();
    // This checks the shipped prefab and not a test table, so an edit to the content alone can
    // make it fail.
    auto* o = content.instantiate("Prefabs/Shop/Catalogue");
    ASSERT_NE(o, nullptr);
    auto* m = o->getComponent<menuProductShop>();
    EXPECT_GE(m->listDataProductHat.size(), 41u);
    EXPECT_GE(m->listDataProductSKin.size(), 12u);
    EXPECT_THAT(ruleFailures(*m), ::testing::IsEmpty());
    int locked = 0;
    for (auto& r : m->listDataProductHat) locked += r.levelOpenItem > 0;
    // At least one hat must have a level lock, or the lock shown in the shop would never appear in
    // the real game.
    EXPECT_GT(locked, 0);
    // Every hat has a model on the character's holder, child i for id i.
    auto* hats = content.instantiate("Prefabs/Hats/HatSet");
    ASSERT_NE(hats, nullptr);
    // A hat added to the table without a model, or the other way round, breaks the pairing of
    // child and id on which wearing relies.
    EXPECT_EQ(hats->transform().childCount(), m->listDataProductHat.size());
}

} // namespace
