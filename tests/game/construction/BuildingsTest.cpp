/*
 * Puts the buildings of the base map into chosen saved states and checks what the manager makes of
 * them: coin rate and cap, pictures and models, the affordability badge, the upgrade pop-up, the
 * sounds and the checks on the building table. The saved keys are written before the scene is
 * built, because the scene is expected to reflect the state it starts from. Where a test walks a
 * table of cases, each row gets its own store and world, so keys and objects of one row cannot
 * reach the next.
 */
#include "ConstructionFixture.h"

#include "engine/content/ComponentRegistry.h"
#include "game/construction/dataPriceUpgrade.h"

using ::testing::ElementsAre;
using T = typeConstruction;

namespace {

class Buildings : public ConstructionFixture {};

// Rate is the sum of coinSpawn over built buildings at their levels; the cap is the castle's.
TEST_F(Buildings, ProductionRateAndCapFollowTheBuiltBuildings) {
    // A building counts only with its isBuild key, whatever its level key says; the castle counts
    // without one. At level 2 the market adds 7 to the castle's 10, which gives 17, and the cap
    // stays at 100 because the market has no part in it.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        float rate, cap;
    } cases[] = {
        {"fresh: the castle alone", {}, 10, 100},
        {"an unbuilt market counts nothing", {{"levelBuildMarket", 2}}, 10, 100},
        {"market built at level 2", {{"isBuildMarket", 1}, {"levelBuildMarket", 2}}, 17, 100},
        {"castle at 2 raises rate and cap", {{"levelBuildCastle", 2}, {"isBuildLake", 1}}, 80, 400},
        {"a level past the table reads its top", {{"levelBuildCastle", 9}, {"isBuildMarket", 1}, {"levelBuildMarket", 7}}, 38, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        // Prefs reads and writes the store handed over here, so this comes before the row's keys
        // are set.
        engine::Prefs::use(store.get());
        for (auto& [k, v] : c.keys) engine::Prefs::setInt(k, v);
        world = std::make_unique<engine::World>();
        buildScene(false);
        EXPECT_FLOAT_EQ(manager->coinPlus, c.rate);
        EXPECT_FLOAT_EQ(manager->coinMax, c.cap);
    }
}

TEST_F(Buildings, TheMapShowsBuiltBuildingsAtTheirLevelAndNothingForTheOthers) {
    // The market gets a level but no isBuildMarket, so a level alone must not bring up a picture.
    profile({{"levelBuildCastle", 1}, {"isBuildLake", 1}, {"levelBuildlake", 2}, {"levelBuildMarket", 3}});
    buildScene(false);
    EXPECT_EQ(shownPicture(T::Castle), "picCastle1");
    EXPECT_EQ(shownPicture(T::Lake), "picLake2") << "\"levelBuildlake\" with its lower-case l";
    EXPECT_EQ(shownPicture(T::Market), "") << "unbuilt: no picture, not a plain rectangle";
    EXPECT_FALSE(plot(T::Market)->enabled());
}

// With a model, the map shows its foundation while unbuilt and the model of
// the level reached once built; the line under the name tells the price or
// the level. Market prices {1, 3, 5, 7}, four levels, three models here.
TEST_F(Buildings, AModelShowsTheFoundationOrTheLevelReachedWithItsLine) {
    // The line counts levels from one while the key counts from zero: key 2 reads "LEVEL 3". Key 3
    // has no model of its own and keeps Level2, and key 9 is held at the top level, 3, so both
    // read "LEVEL 4 MAX". An unbuilt market shows entry 0 of its prices, 1, even with a level key
    // of 2.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        const char* shown;
        const char* line;
    } cases[] = {
        {"unbuilt: the foundation and the price", {{"levelBuildMarket", 2}}, "Plot", "BUILD: 1"},
        {"just built", {{"isBuildMarket", 1}}, "Level0", "LEVEL 1"},
        {"level 2", {{"isBuildMarket", 1}, {"levelBuildMarket", 2}}, "Level2", "LEVEL 3"},
        {"the top level", {{"isBuildMarket", 1}, {"levelBuildMarket", 3}}, "Level2", "LEVEL 4 MAX"},
        {"past the table", {{"isBuildMarket", 1}, {"levelBuildMarket", 9}}, "Level2", "LEVEL 4 MAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        for (auto& [k, v] : c.keys) engine::Prefs::setInt(k, v);
        world = std::make_unique<engine::World>();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR); // the line's text from the English table
        auto rows = table();
        auto* model = w().createObject("model");
        for (const char* n : {"Plot", "Level0", "Level1", "Level2"}) w().createObject(n, &model->transform());
        auto* line = w().createObject("line")->addComponent<engine::Text>();
        // Row 1 is the market. Model and line have to be in the rows before buildScene receives
        // them.
        rows[1].modelConstruction = model;
        rows[1].txtStateConstruction = line;
        buildScene(false, rows);
        // Each child is checked, not just the expected one, so a second part left active fails as
        // well.
        for (size_t i = 0; i < model->transform().childCount(); ++i) {
            const engine::GameObject& part = model->transform().child(i)->gameObject();
            EXPECT_EQ(part.activeSelf(), part.name() == c.shown) << part.name();
        }
        EXPECT_EQ(line->text, c.line);
        EXPECT_FALSE(plot(T::Market)->enabled()) << "the model stands in for the flat picture";
    }
}

// The badge shows exactly when a card's button can be paid for: a build at
// entry 0, a level at the entry of the level it reaches. Castle {2, 2, 4},
// market {1, 3, 5, 7}, lake {4, 6, 9}.
TEST_F(Buildings, TheBadgeShowsExactlyWhenSomeStepIsAffordable) {
    // min is the cheapest next step over all buildings, or -1 when none is left. With the market
    // at 2, the castle at 1 and no lake, the next steps cost 7 (entry 3), 4 (entry 2) and 4 (entry
    // 0), so min is 4: four items show the badge, three do not.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        int min;
        bool shown;
    } cases[] = {
        {"fresh: building the market costs 1", {{"countItemBuild", 0}}, 1, false},
        {"one item builds the market", {{"countItemBuild", 1}}, 1, true},
        {"market built: its level 1 costs 3, the castle's 2",
         {{"countItemBuild", 1}, {"isBuildMarket", 1}}, 2, false},
        {"two items raise the castle", {{"countItemBuild", 2}, {"isBuildMarket", 1}}, 2, true},
        {"market at 2 costs entry 3, castle at 1 entry 2, the lake 4",
         {{"countItemBuild", 4}, {"isBuildMarket", 1}, {"levelBuildMarket", 2}, {"levelBuildCastle", 1}}, 4, true},
        {"one short of every step",
         {{"countItemBuild", 3}, {"isBuildMarket", 1}, {"levelBuildMarket", 2}, {"levelBuildCastle", 1}}, 4, false},
        {"every building at its top: nothing to buy",
         {{"countItemBuild", 50}, {"isBuildMarket", 1}, {"levelBuildMarket", 3}, {"levelBuildCastle", 2},
          {"isBuildLake", 1}, {"levelBuildlake", 2}}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        for (auto& [k, v] : c.keys) engine::Prefs::setInt(k, v);
        world = std::make_unique<engine::World>();
        buildScene(false);
        EXPECT_EQ(manager->minUpgrade(), c.min);
        // The last row needs this check beside the price: 50 items are more than -1, yet the badge
        // must stay hidden.
        EXPECT_EQ(manager->iconNoti->activeSelf(), c.shown);

        // The run scene's copy of the prices answers alike.
        auto* o = inactive("prices");
        // The component is filled while its object is inactive, so the price list and the badge
        // are in place when it is switched on.
        auto* prices = o->addComponent<dataPriceUpgrade>();
        // Both sides take their prices from table(), so a difference in the answers can come only
        // from how they are worked out.
        for (const auto& row : table()) prices->listDataPriceConstruction.push_back({row.type, row.itemUpgrade});
        prices->iconNotiConstruction = w().createObject("badge");
        o->setActive(true);
        frames(1);
        EXPECT_EQ(prices->minUpgrade(), c.min);
        EXPECT_EQ(prices->iconNotiConstruction->activeSelf(), c.shown);
    }
}

TEST_F(Buildings, ThePopUpSwapsTheCountersAndBlocksTheCamera) {
    buildScene(false);
    manager->titleItemBuild1 = w().createObject("t1");
    manager->titleItemBuild2 = w().createObject("t2");
    manager->btnBack = w().createObject("back");
    // The back button must vanish in the same call, by scale and not by deactivation. The pop-up
    // and the second counter grow to full size over time, hence the wait of 1.1 s and the
    // tolerance below.
    manager->eventOpenClosePanelUpgrade(true);
    EXPECT_TRUE(manager->isOpenPupupUpgrade);
    EXPECT_TRUE(manager->panelUpgrade->activeSelf());
    EXPECT_EQ(manager->btnBack->transform().localScale(), engine::Vec3(0.0f));
    seconds(1.1);
    EXPECT_NEAR(manager->popupUpgrade->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(manager->titleItemBuild2->transform().localScale().x, 1.0f, 1e-4);
    // Closing is checked with no frame in between: panel, pop-up scale and counter must be back at
    // once, ready for the next opening.
    manager->eventOpenClosePanelUpgrade(false);
    EXPECT_FALSE(manager->isOpenPupupUpgrade);
    EXPECT_FALSE(manager->panelUpgrade->activeSelf());
    EXPECT_EQ(manager->popupUpgrade->transform().localScale(), engine::Vec3(0.7f));
    EXPECT_EQ(manager->titleItemBuild2->transform().localScale(), engine::Vec3(0.0f));
}

TEST_F(Buildings, SoundsPlayByNameAndAnUnknownNameReplaysTheLastClip) {
    buildScene(false);
    // sounds() returns what was played since its last call and empties the log, so this drops
    // anything the scene start has played.
    sounds();
    for (const char* n : {"click", "build", "buildFinish", "getCoin", "coin", "nonsense"}) manager->runSound(n);
    EXPECT_THAT(sounds(), ElementsAre("audio/clip1/play", "audio/clip2/play", "audio/clip3/play", "audio/clip4/play",
                                      "audio/clip5/play", "audio/clip5/play"));
}

TEST_F(Buildings, ABuildSoundIsNotCutOffByTheSoundsThatFollowIt) {
    buildScene(false);
    auto* more1 = w().createObject("audio2")->addComponent<engine::AudioSource>();
    auto* more2 = w().createObject("audio3")->addComponent<engine::AudioSource>();
    // The sources are tried in order, the main one first: "build" takes audio, "click" finds it
    // busy and takes audio2, "buildFinish" takes audio3.
    manager->audioSourcesMore = {more1, more2};
    sounds();
    manager->runSound("build");
    manager->runSound("click");
    manager->runSound("buildFinish");
    EXPECT_THAT(sounds(), ElementsAre("audio/clip2/play", "audio2/clip1/play", "audio3/clip3/play"));
    EXPECT_TRUE(manager->audioSource->isPlaying()) << "the build sound plays on";
    // All three busy: the one that started first gives way.
    manager->runSound("coin");
    EXPECT_THAT(sounds(), ElementsAre("audio/clip5/play"));
    // "coin" has just restarted audio, so the click on audio2 is now the oldest sound and gives
    // way.
    manager->runSound("nonsense");
    EXPECT_THAT(sounds(), ElementsAre("audio2/clip5/play")) << "an unknown name replays the clip set last";
}

// Runs the registered rules of buildManager on one object, without a world, and returns each
// failure as "field: rule" in report order. The type must be registered beforehand, since the
// lookup result is used unchecked. The const_cast is there because self takes a mutable pointer.
std::vector<std::string> ruleFields(const buildManager& m) {
    const auto* type = engine::ComponentRegistry::instance().find("buildManager");
    engine::RuleReport report;
    for (auto& rule : type->rules) rule(type->self(const_cast<buildManager*>(&m)), report);
    std::vector<std::string> out;
    for (auto& f : report.failures()) out.push_back(f.field + ": " + f.rule);
    return out;
}

TEST_F(Buildings, ValidationRejectsTablesTheWalksCannotRead) {
    fixture::registerOnce();
    buildManager m;
    m.listDataConstruction = table();
    // Keeps only the part before the first colon, so the expectations depend on the field paths
    // and not on the wording of the rules.
    auto fields = [&] {
        std::vector<std::string> f;
        for (auto& s : ruleFields(m)) f.push_back(s.substr(0, s.find(':')));
        return f;
    };
    // The three-row table lacks four kinds.
    EXPECT_EQ(fields().size(), 4u);
    // Adds a copy of the market row for each kind that has none. Together with the first three
    // that makes rows 0 to 6, one per kind, and the table passes.
    for (int k = 0; k < kTypeConstructionCount; ++k)
        if (!m.getDataConstruction(static_cast<T>(k))) {
            auto r = table()[1];
            r.type = static_cast<T>(k);
            m.listDataConstruction.push_back(r);
        }
    EXPECT_TRUE(fields().empty()) << ::testing::PrintToString(ruleFields(m));

    // Five separate breaks, the last being a second lake row, which lands at index 7. The failures
    // come back in row order, not in the order the breaks are made here.
    m.listDataConstruction[1].maxLevel = 1;
    m.listDataConstruction[2].coinSpawn.pop_back();
    m.listDataConstruction[0].coinSpawn[1] = 0;
    m.listDataConstruction[0].coinMax.pop_back();
    m.listDataConstruction.push_back(table()[2]);
    EXPECT_THAT(fields(), ElementsAre("listDataConstruction/0/coinSpawn/1", "listDataConstruction/0/coinMax",
                                      "listDataConstruction/1/maxLevel", "listDataConstruction/2/coinSpawn",
                                      "listDataConstruction/7/type"));
}

} // namespace
