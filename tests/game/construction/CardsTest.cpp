/*
 * Tests the card of a single building: which price, button, picture, bar and step marks it draws
 * for a saved state, and what its build and upgrade events change in the item count, the store and
 * the map. A test first puts the profile into the store, then calls buildScene, which loads it and
 * creates the manager, and then makeCard, which takes its limits from that manager. From there it
 * either reads the drawn fields or calls the card's events directly. The item count and building
 * levels are static state shared by card and manager, so a test can also change them in place and
 * redraw with setInfoItem.
 */
#include "ConstructionFixture.h"

#include "engine/store/KeyValueStore.h"

using T = typeConstruction;

namespace {

// One card built by hand, as the list does from its template.
class Cards : public ConstructionFixture {
public:
    // makeCard sets these pointers, but the world owns the objects. Once a test replaces the world
    // they are stale until makeCard runs again.
    itemUpgradeConstruction* card = nullptr;
    engine::Button *upgrade = nullptr, *build = nullptr;
    engine::GameObject* steps = nullptr;

    // Needs buildScene first, because the maximum level is looked up through manager. The object
    // stays inactive until its images, texts and buttons are assigned, then it is switched on and
    // drawn once explicitly.
    void makeCard(T type) {
        auto* o = inactive("card");
        card = o->addComponent<itemUpgradeConstruction>();
        auto image = [&](const char* n) { return w().createObject(n, &o->transform())->addComponent<engine::Image>(); };
        card->imgConstructionNow = image("now");
        card->imgConstructionUp = image("up");
        card->imgProcessBar = image("bar");
        card->txtCountBuild = w().createObject("priceBuild", &o->transform())->addComponent<engine::Text>();
        card->txtCountUpgrade = w().createObject("priceUpgrade", &o->transform())->addComponent<engine::Text>();
        auto button = [&](const char* n) {
            auto* b = w().createObject(n, &o->transform());
            b->addComponent<engine::Image>();
            return b->addComponent<engine::Button>();
        };
        upgrade = button("btnUpgrade");
        build = button("btnBuild");
        card->btnUpgrade = &upgrade->gameObject();
        card->btnBuild = &build->gameObject();
        card->titleCompleted = w().createObject("completed", &o->transform());
        card->titleCompleted->setActive(false);
        card->iconMuiTen = w().createObject("arrow", &o->transform());
        steps = w().createObject("steps", &o->transform());
        // Five marks are more than the four levels of the longest table row, so a card has marks
        // left over even at the top level.
        for (int i = 0; i < 5; ++i) w().createObject("step", &steps->transform())->addComponent<engine::Image>();
        card->parentStep = steps;
        // The sprites carry just a name, which is enough for a test to tell which one the card
        // picked.
        card->sprIconStep.name = "reached";
        card->sprBtnUpgradeEnoughMoney.name = "upOk";
        card->sprBtnUpgradeLackOfMoney.name = "upNo";
        card->sprBtnBuildEnoughMoney.name = "buildOk";
        card->sprBtnBuildLackOfMoney.name = "buildNo";
        card->typeConstructionItem = type;
        card->maxLevel = manager->getDataConstruction(type)->maxLevel;
        o->setActive(true);
        card->setInfoItem();
    }
    // Counts marks that are both active and carry the "reached" sprite. A hidden mark is skipped
    // even if it still holds that sprite, and the comparison adds 0 or 1 to the sum.
    int reachedSteps() const {
        int n = 0;
        for (size_t i = 0; i < steps->transform().childCount(); ++i)
            if (steps->transform().child(i)->gameObject().activeSelf())
                n += steps->transform().child(i)->gameObject().getComponent<engine::Image>()->sprite.name == "reached";
        return n;
    }
    // Reads the object's own switch and not that of its parents, so the answer does not depend on
    // where the card hangs.
    bool on(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }
};

TEST_F(Cards, ACardDrawsItsBuildingsState) {
    struct Case {
        const char* what;
        T type;
        std::vector<std::pair<const char*, int>> keys;
        bool buildBtn, upgradeBtn, arrow, next, completed;
        // 0 stands for no price to check, as at the top level. Otherwise it is the table entry
        // being bought: entry 0 for a build, entry level + 1 for an upgrade, so a Market at level
        // 2 costs entry 3, which is 7.
        int price;
        // The level divided by the highest level index: Market at level 2 of 4 gives 2 / (4 - 1) =
        // 2/3, and level 3 gives 1.
        float bar;
        // Level + 1 once the building stands, 0 before. The Lake saved at level 5 is held to its
        // top index 2 and so shows 3.
        int steps;
        std::string now;
    } cases[] = {
        {"unbuilt at 0: build price entry 0, no arrow, no steps", T::Market, {}, true, false, false, false, false, 1, 0.0f, 0, "iconMarket0"},
        {"built at 0: the next level's price", T::Market, {{"isBuildMarket", 1}}, false, true, true, true, false, 3, 0.0f, 1, "iconMarket0"},
        {"built at 2 of 4", T::Market, {{"isBuildMarket", 1}, {"levelBuildMarket", 2}}, false, true, true, true, false, 7, 2.0f / 3, 3, "iconMarket2"},
        {"top level: completed, full bar", T::Market, {{"isBuildMarket", 1}, {"levelBuildMarket", 3}}, false, false, false, false, true, 0, 1.0f, 4, "iconMarket3"},
        {"the castle never offers build", T::Castle, {}, false, true, true, true, false, 2, 0.0f, 1, "iconCastle0"},
        {"a saved level past the table shows its top as full", T::Lake, {{"isBuildLake", 1}, {"levelBuildlake", 5}}, false, false, false, false, true, 0, 1.0f, 3, "iconLake2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own store, so keys of the case before cannot show through. Prefs
        // works on a borrowed pointer and has to be pointed at the new store before the keys are
        // written.
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        for (auto& [k, v] : c.keys) engine::Prefs::setInt(k, v);
        world = std::make_unique<engine::World>();
        buildScene(false);
        makeCard(c.type);
        EXPECT_EQ(on(card->btnBuild), c.buildBtn);
        EXPECT_EQ(on(card->btnUpgrade), c.upgradeBtn);
        EXPECT_EQ(on(card->iconMuiTen), c.arrow);
        EXPECT_EQ(card->imgConstructionUp->gameObject().activeSelf(), c.next);
        EXPECT_EQ(on(card->titleCompleted), c.completed);
        if (c.price) {
            EXPECT_EQ(card->moneyUpgrade, c.price);
            // The build label is checked for upgrade prices too, so it must carry the current
            // price even while the build button is hidden.
            EXPECT_EQ(card->txtCountBuild->text, std::to_string(c.price));
        }
        EXPECT_NEAR(card->imgProcessBar->fillAmount(), c.bar, 1e-5);
        EXPECT_EQ(reachedSteps(), c.steps);
        EXPECT_EQ(card->imgConstructionNow->sprite.name, c.now);
    }
}

// Level 0 is already the top here, so the bar has no range to divide by: 0 / (1 - 1). The price
// list keeps its three entries, which means the limit has to come from maxLevel and not from the
// list's length.
TEST_F(Cards, ATableOfOneLevelShowsItsCardCompletedAndFull) {
    auto rows = table();
    rows[0].maxLevel = 1; // the bar would divide by zero
    buildScene(false, rows);
    makeCard(T::Castle);
    EXPECT_FLOAT_EQ(card->imgProcessBar->fillAmount(), 1.0f);
    EXPECT_TRUE(card->titleCompleted->activeSelf());
    EXPECT_FALSE(card->btnUpgrade->activeSelf());
    // Far more than any price in the table, so a refused upgrade can be due to the level alone.
    infoPlayer::countItemBuild = 50;
    card->eventUpgrade();
    EXPECT_EQ(infoBuildConstruction::levelBuildCastle, 0) << "no level to go to";
    EXPECT_EQ(infoPlayer::countItemBuild, 50);
}

// Two items against a price of 2 is the exact boundary and must still count as enough; one item is
// the first count that fails.
TEST_F(Cards, ButtonsWorkOnlyWhenTheBuildItemsSuffice) {
    profile({{"countItemBuild", 2}});
    buildScene(false);
    makeCard(T::Castle); // price 2
    EXPECT_TRUE(upgrade->isInteractable());
    EXPECT_EQ(upgrade->gameObject().getComponent<engine::Image>()->sprite.name, "upOk");
    // Changes the static count without touching the store. setInfoItem must therefore read the
    // static value when it redraws.
    infoPlayer::countItemBuild = 1;
    card->setInfoItem();
    EXPECT_FALSE(upgrade->isInteractable());
    EXPECT_TRUE(upgrade->gameObject().activeSelf()) << "stays visible";
    EXPECT_EQ(upgrade->gameObject().getComponent<engine::Image>()->sprite.name, "upNo");
}

// The Market stands at level 0, so the upgrade costs entry 1, which is 3, and takes the count to
// exactly 0. The rate becomes 10 + 6 because the unbuilt Lake adds nothing.
TEST_F(Cards, UpgradingWithExactlyThePriceSpendsItAllAndStoresTheLevel) {
    profile({{"countItemBuild", 3}, {"isBuildMarket", 1}});
    buildScene();
    makeCard(T::Market);
    card->eventUpgrade();
    EXPECT_EQ(infoPlayer::countItemBuild, 0);
    EXPECT_EQ(engine::Prefs::getInt("countItemBuild"), 0);
    EXPECT_EQ(engine::Prefs::getInt("levelBuildMarket"), 1);
    EXPECT_EQ(infoBuildConstruction::levelBuildMarket, 1);
    EXPECT_FLOAT_EQ(manager->coinPlus, 16) << "castle 10 + market level 1's 6";
    EXPECT_EQ(manager->txtItemBuild->text, "0");
    EXPECT_FALSE(manager->isOpenPupupUpgrade);
}

TEST_F(Cards, PurchasesWithoutTheItemsOrTwiceInAFrameSpendNothingMore) {
    profile({{"countItemBuild", 2}});
    buildScene();
    makeCard(T::Market); // build price 1
    card->moneyUpgrade = 5; // a stale price above the count: nothing happens
    card->eventBuildConstruction();
    EXPECT_EQ(infoPlayer::countItemBuild, 2);
    EXPECT_EQ(engine::Prefs::getInt("isBuildMarket"), 0);
    // Redrawing replaces the stale 5 with the real build price of 1, so the next press can
    // succeed.
    card->setInfoItem();
    card->eventBuildConstruction();
    // No frame runs between these calls. One item is left after the first press, which would still
    // cover a build price of 1, so a repeated build would show up as a count of 0.
    card->eventBuildConstruction();
    card->eventUpgrade();
    EXPECT_EQ(infoPlayer::countItemBuild, 1) << "two presses in one frame spend once";
    EXPECT_EQ(infoPlayer::countConstructionBuild, 1);
    EXPECT_EQ(engine::Prefs::getInt("countConstructionBuild"), 1);
    EXPECT_EQ(engine::Prefs::getInt("isBuildMarket"), 1);
    EXPECT_EQ(engine::Prefs::getInt("levelBuildMarket"), 0) << "a build leaves the level at 0";
}

// The Lake's built flag is spelled with a capital L, while the key for its level, used in the
// table of cases above, has a small one. Changing either spelling would lose saved progress. The
// expected 60 is the castle's 10 plus the Lake's 50 at level 0.
TEST_F(Cards, BuildingTheLakeUsesItsOwnKeys) {
    profile({{"countItemBuild", 10}});
    buildScene();
    makeCard(T::Lake);
    card->eventBuildConstruction();
    EXPECT_EQ(engine::Prefs::getInt("isBuildLake"), 1);
    EXPECT_FALSE(engine::Prefs::hasKey("isBuildlake"));
    EXPECT_FLOAT_EQ(manager->coinPlus, 60);
}

// The camera glides to the bought building; the new picture shows only after the effect's second.
TEST_F(Cards, APurchaseGlidesTheCameraThenThePictureShowsAfterTheSmoke) {
    profile({{"countItemBuild", 10}});
    buildScene();
    buildEffect();
    makeCard(T::Market);
    // Drops what has sounded so far, so the exact list at the end starts with the purchase.
    sounds();
    card->eventBuildConstruction();
    EXPECT_EQ(shownPicture(T::Market), "") << "nothing on the map before the effect";
    seconds(0.5);
    const engine::Vec3 c = cam->transform().position();
    // The Market's plot lies at (4, 3). The camera takes over x and y but must keep its own z of
    // -10.
    EXPECT_NEAR(c.x, 4.0f, 0.1f);
    EXPECT_NEAR(c.y, 3.0f, 0.1f);
    EXPECT_FLOAT_EQ(c.z, -10.0f);
    EXPECT_TRUE(effect->parentIconBuild->activeSelf());
    // The plot is at height 3 and its first child hangs 1 below it, which gives 2.
    EXPECT_NEAR(effect->transform().position().y, 2.0f, 1e-4) << "at the plot's first child";
    EXPECT_EQ(shownPicture(T::Market), "");
    // Now 1.5 s after the press: the glide and the effect's second are both over.
    seconds(1.0);
    EXPECT_EQ(shownPicture(T::Market), "picMarket0");
    EXPECT_FALSE(effect->parentIconBuild->activeSelf());
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audio/clip1/play", "audio/clip1/play", "audio/clip2/play",
                                                 "audio/clip3/play"))
        << "the button's click, the pop-up's close, build, buildFinish";
}

} // namespace
