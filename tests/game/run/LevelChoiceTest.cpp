/*
 * Checks how the loader turns the player's progress into a level template, and how it then builds
 * that template into the scene. The choice tests set infoPlayer's static fields, call
 * chooseLevelPath() directly and read the result from its return value and from
 * eventLoadLevel::levelLoad. A random draw is also written to the store, so that a replay or a
 * restart finds the same level again. The build tests write small templates to a temporary folder,
 * set the stored flags and only then activate the loader, because the build and the choice of the
 * first panel happen when it starts.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "game/RunFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Clock.h"
#include "engine/services/Services.h"
#include "game/GameSnapshot.h"
#include "game/ui/eventLoadingInGame.h"

namespace {

using ::testing::ElementsAre;

class LevelChoice : public RunFixture {
public:
    eventLoadLevel* loader = nullptr;

    // A loader that has not built anything (it builds when it starts).
    void buildLoader(int allLevel = 25, int allLevelBonus = 3) {
        auto* o = inactive("loader");
        loader = o->addComponent<eventLoadLevel>();
        loader->allLevel = allLevel;
        loader->allLevelBonus = allLevelBonus;
        o->setActive(true);
    }

    // Sets the statics only and leaves the store alone. The level counts from 0, so level 0 plays
    // as number 1.
    void profile(int level, int saveLevelBonus = 0, int indexLevelBonus = 0, int indexLevelWhenMax = 0) {
        infoPlayer::level = level;
        infoPlayer::saveLevelBonus = saveLevelBonus;
        infoPlayer::indexLevelBonus = indexLevelBonus;
        infoPlayer::indexLevelWhenMax = indexLevelWhenMax;
    }
};

// One row of progress values and the template they must lead to. The two saveLevel...Max fields
// describe an earlier random draw: the level it was made for and the template it gave.
struct ChoiceCase {
    const char* what;
    int level, saveLevelBonus, indexLevelBonus;
    int saveLevelMax, saveLevelLoadMax;
    const char* path;   // expected template; "bonus" for any bonus template
    int levelLoad;      // levelLoad afterwards (7 before the call)
};

class OrderedChoice : public LevelChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(OrderedChoice, BuildsTheExpectedTemplate) {
    const auto& c = GetParam();
    buildLoader();
    profile(c.level, c.saveLevelBonus, c.indexLevelBonus);
    infoPlayer::saveLevelMax = c.saveLevelMax;
    infoPlayer::saveLevelLoadMax = c.saveLevelLoadMax;
    // No normal row expects 7, so a 7 left afterwards proves that a bonus choice did not touch
    // levelLoad.
    eventLoadLevel::levelLoad = 7;
    const std::string path = loader->chooseLevelPath();
    // The bonus template is drawn at random, so only the start of its path can be checked.
    if (std::string(c.path) == "bonus")
        EXPECT_EQ(path.rfind("Level/LevelBonus", 0), 0u) << path;
    else
        EXPECT_EQ(path, c.path);
    EXPECT_EQ(eventLoadLevel::levelLoad, c.levelLoad);
    EXPECT_FALSE(store->hasKey("saveLevelMax")) << "only a random draw stores its choice";
}

// A normal template's number is level - indexLevelBonus + 1, so level 26 with two bonus levels won
// gives 26 - 2 + 1 = 25, the last one. Level 30 with five won gives 26, past the end, and takes
// the saved 23 because saveLevelMax is also 30. When level + 1 is a multiple of 5 it is a bonus
// level, unless saveLevelBonus already holds that number.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderedChoice,
    ::testing::Values(
        ChoiceCase{"first level", 0, 0, 0, 0, 0, "Level/Level1", 1},
        ChoiceCase{"the level before the first bonus is a multiple of 4", 3, 0, 0, 0, 0, "Level/Level4", 4},
        ChoiceCase{"level 5 is a bonus level and keeps levelLoad", 4, 0, 0, 0, 0, "bonus", 7},
        ChoiceCase{"a won bonus level replays as a normal one", 4, 5, 0, 0, 0, "Level/Level5", 5},
        ChoiceCase{"the won bonus level is not counted", 4, 5, 1, 0, 0, "Level/Level4", 4},
        ChoiceCase{"after one bonus level won", 5, 5, 1, 0, 0, "Level/Level5", 5},
        ChoiceCase{"the level before the second bonus", 8, 5, 1, 0, 0, "Level/Level8", 8},
        ChoiceCase{"the last normal template", 26, 25, 2, 0, 0, "Level/Level25", 25},
        ChoiceCase{"a replayed random level keeps its template", 30, 25, 5, 30, 23, "Level/Level23", 23}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LevelChoice, AReplayedBonusLevelDrawsAgain) {
    buildLoader(25, 3);
    profile(9, 5, 1); // level 10, not the bonus level won before
    std::set<std::string> seen;
    // If the draw is even, 60 calls miss one of the three templates with a chance of about 3 *
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) seen.insert(loader->chooseLevelPath());
    EXPECT_EQ(seen, (std::set<std::string>{"Level/LevelBonus1", "Level/LevelBonus2", "Level/LevelBonus3"}));
}

// The exact set of templates that the draws must produce. An indexLevelWhenMax of 3 asks for a
// multiple of 4 and 0 to 2 ask for the other numbers, both from 20 up to but not including
// allLevel. With allLevel 29 and 3, that leaves 20, 24 and 28.
struct DrawCase {
    int allLevel;
    int indexLevelWhenMax;
    std::set<int> allowed;
};

class RandomDraw : public LevelChoice, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomDraw, KeepsTheMultipleOf4RuleWithinTwentyAndAllLevel) {
    const auto& c = GetParam();
    buildLoader(c.allLevel, 3);
    std::set<int> seen;
    // Each pass uses a new level, so the saved draw never matches and every call draws again. The
    // lowest, 40 - 6 + 1 = 35, is already past the largest allLevel in the table.
    for (int L = 40; L < 240; ++L) {
        // A bonus level leaves levelLoad and the saved draw as they were, so the checks below
        // would fail on it.
        if ((L + 1) % 5 == 0) continue; // bonus levels
        profile(L, 0, 6, c.indexLevelWhenMax);
        loader->chooseLevelPath();
        seen.insert(eventLoadLevel::levelLoad);
        EXPECT_EQ(infoPlayer::saveLevelMax, L);
        EXPECT_EQ(store->getInt("saveLevelMax"), L);
        EXPECT_EQ(store->getInt("saveLevelLoadMax"), eventLoadLevel::levelLoad);
    }
    EXPECT_EQ(seen, c.allowed) << "allLevel " << c.allLevel << ": never allLevel itself, never below 20";
}

// 22 is the game's own count: past the last template only 20 (the fourth
// normal level after a bonus level) and 21 (every other) can come.
INSTANTIATE_TEST_SUITE_P(Table, RandomDraw,
                         ::testing::Values(DrawCase{29, 3, {20, 24, 28}}, DrawCase{29, 0, {21, 22, 23, 25, 26, 27}},
                                           DrawCase{29, 1, {21, 22, 23, 25, 26, 27}},
                                           DrawCase{29, 2, {21, 22, 23, 25, 26, 27}}, DrawCase{22, 3, {20}},
                                           DrawCase{22, 0, {21}}, DrawCase{22, 1, {21}}, DrawCase{22, 2, {21}},
                                           DrawCase{23, 2, {21, 22}}));

TEST_F(LevelChoice, TheLastNormalTemplateThenTheRandomDraw) {
    buildLoader(22, 3);
    profile(23, 20, 2); // L - indexLevelBonus = 21 = allLevel - 1
    EXPECT_EQ(loader->chooseLevelPath(), "Level/Level22");
    // 25 - 3 + 1 = 23 is past the last template, 22, so this is the first level to be drawn at
    // random.
    profile(25, 25, 3, 0); // one level later
    EXPECT_EQ(loader->chooseLevelPath(), "Level/Level21") << "21 is the only non-multiple in [20, 22)";
    profile(26, 25, 3, 3);
    EXPECT_EQ(loader->chooseLevelPath(), "Level/Level20");
}

// Of the numbers from 20 to 39, 15 are not multiples of 4, so ten equal answers in a row can only
// come from the saved draw.
TEST_F(LevelChoice, ARestartOnARandomLevelRebuildsTheSameTemplate) {
    buildProfile();
    buildLoader(40, 3);
    profile(60, 0, 10);
    const std::string first = loader->chooseLevelPath();
    // profile() changed the statics alone, so these two are stored by hand for the reload. The
    // draw has already stored its own two keys.
    store->setInt("level", 60);
    store->setInt("indexLevelBonus", 10);

    // A new process: the profile comes back from the store.
    world = std::make_unique<engine::World>();
    // Statics outlive the world. Without this reset the old values would still be in memory, and
    // the test would pass even if nothing came back from the store.
    fixture::resetGameStatics();
    buildProfile();
    buildLoader(40, 3);
    ASSERT_EQ(infoPlayer::level, 60);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(loader->chooseLevelPath(), first);
}

// When no number from 20 up fits the rule, the choice falls back to the whole range from 1 to
// allLevel, with allLevel included. For 21 and a non-multiple that means any such number from 1 to
// 21. For 3 and a multiple of 4 nothing fits at all, so any template will do, and with no
// templates the answer is 1.
TEST_F(LevelChoice, TooFewTemplatesForTheDrawLogsAndStillChooses) {
    struct Case {
        int allLevel, indexLevelWhenMax;
        std::set<int> allowed;
        bool logs = true; // false: the range from 20 holds what the rule asks for
    };
    for (const Case& c : {Case{21, 0, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21}},
                          Case{21, 3, {20}, false}, Case{6, 3, {4}}, Case{3, 3, {1, 2, 3}}, Case{0, 0, {1}}}) {
        buildLoader(c.allLevel, 3);
        // Clears the lines of the row before, which would otherwise count as this row's message.
        engine::Log::clear();
        profile(50, 0, 0, c.indexLevelWhenMax);
        // Each row plays level 50, so the draw saved by the row before would be reused instead of
        // drawing again.
        infoPlayer::saveLevelMax = 0; // not drawn for this level yet
        loader->chooseLevelPath();
        EXPECT_TRUE(c.allowed.count(eventLoadLevel::levelLoad)) << "allLevel " << c.allLevel << " gave "
                                                                 << eventLoadLevel::levelLoad;
        bool logged = false;
        for (auto& line : engine::Log::lines()) logged = logged || line.find("allLevel") != std::string::npos;
        EXPECT_EQ(logged, c.logs) << "allLevel " << c.allLevel;
    }
}

// Numbers are padded to two digits and longer ones are left whole. The event name has an
// underscore and the log line does not.
TEST(LevelNames, EventAndLogLinesPadOneDigitNumbers) {
    EXPECT_EQ(eventLoadLevel::levelEventName(1), "Level_01");
    EXPECT_EQ(eventLoadLevel::levelEventName(9), "Level_09");
    EXPECT_EQ(eventLoadLevel::levelEventName(10), "Level_10");
    EXPECT_EQ(eventLoadLevel::levelEventName(123), "Level_123");
    EXPECT_EQ(eventLoadLevel::levelLogLine(9), "Level09");
    EXPECT_EQ(eventLoadLevel::levelLogLine(10), "Level10");
}

// Runs the registered content rules on a bare component. 22 is the smallest count that leaves both
// a multiple of 4 (20) and another number (21) in the range the draw uses; with 21 only 20 is
// left.
TEST_F(LevelChoice, ContentRuleAsksForTwentyTwoTemplates) {
    // The type can only be found once the components have been registered.
    fixture::registerOnce();
    const auto* type = engine::ComponentRegistry::instance().find("eventLoadLevel");
    ASSERT_NE(type, nullptr);
    auto failuresFor = [&](int allLevel) {
        eventLoadLevel l;
        l.allLevel = allLevel;
        // The other counts get valid values, so allLevel is the only field that can be reported.
        l.allLevelBonus = 3;
        l.allKey = 3;
        engine::RuleReport report;
        for (auto& rule : type->rules) rule(type->self(&l), report);
        std::vector<std::string> fields;
        for (auto& f : report.failures()) fields.push_back(f.field);
        return fields;
    };
    EXPECT_THAT(failuresFor(21), ElementsAre("allLevel"));
    EXPECT_TRUE(failuresFor(22).empty());
}

// Building in place: templates from a content folder of the test's own.
class LevelBuild : public LevelChoice {
public:
    std::filesystem::path dir;
    engine::GameObject* levels = nullptr;
    engine::GameObject* playerObject = nullptr;
    eventLoadingInGame* loading = nullptr;

    void SetUp() override {
        LevelChoice::SetUp();
        // The folder carries the test's name, so tests running at the same time in separate
        // processes do not write to or delete each other's templates.
        dir = std::filesystem::temp_directory_path() /
              ("br-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Level");
        for (int n = 1; n <= 3; ++n) writeLevel("Level" + std::to_string(n));
        writeLevel("LevelBonus1");
        w().system<engine::Content>().setContentDir(dir.string());

        buildProfile();
        buildPanels();
        buildCamera();
        auto* bar = w().createObject("bar", &panelObjects[8]->transform());
        loading = panelObjects[8]->addComponent<eventLoadingInGame>();
        loading->imgBar = bar->addComponent<engine::Image>();
        // The build test waits 0.6 s to get past this loading time.
        loading->timeLoading = 0.5f;
        buildPlayer();
        playerObject = &player->gameObject();
        levels = w().createObject("levels");
        // The loader stays inactive here, so each test can still change the store, the services or
        // the templates before the first build.
        auto* o = inactive("loader");
        loader = o->addComponent<eventLoadLevel>();
        loader->allLevel = 3;
        loader->allLevelBonus = 1;
        loader->posLevel = levels;
        loader->Player = playerObject;
    }
    void TearDown() override {
        LevelChoice::TearDown();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes the smallest level that can run: a GameManager whose fields name objects in the same
    // tree by path, such as "Carrier/Crowd". The stream is a temporary, so the file is closed and
    // complete when the function returns.
    void writeLevel(const std::string& name) {
        std::ofstream(dir / "Level" / (name + ".json")) << R"({"name": ")" << name << R"(",
  "components": [{"type": "GameManager", "parentAllPlayer": "Carrier/Crowd", "playerDied": "Dead",
                  "targetCameraFollow": "Target"}],
  "children": [{"name": "Carrier", "children": [{"name": "Crowd"}]}, {"name": "Dead"},
               {"name": "Target", "transform": {"position": [0, 1, 4]}}]})";
    }
    // Joins the names of all levels still standing, so two at once would read "Level1,Level2". A
    // level waiting to be destroyed can still be among the children and is left out.
    std::string builtLevel() const {
        std::string names;
        for (auto& c : levels->transform().children())
            if (!c->isPendingDestroy()) names += (names.empty() ? "" : ",") + c->name();
        return names;
    }
};

// An analytics backend of the platform's own, plugged in through the
// services' setter, gets the level event as the local one would.
TEST_F(LevelBuild, TheLevelEventReachesAPluggedInAnalyticsBackend) {
    // The services own the recorder once it is plugged in, so it writes to a list that belongs to
    // the test. It answers the dependency check at once.
    struct Recorder : engine::AnalyticsService {
        std::vector<std::string>* events;
        explicit Recorder(std::vector<std::string>* e) : events(e) {}
        void checkDependencies(std::function<void(int)> done) override { done(Available); }
        void setCollectionEnabled(bool) override {}
        bool collectionEnabled() const override { return true; }
        void logEvent(const std::string& name) override { events->push_back(name); }
    };
    std::vector<std::string> events;
    w().system<engine::Services>().setAnalytics(std::make_unique<Recorder>(&events));
    store->setInt("isFinishWaitTimeDaily", 1);
    loader->gameObject().setActive(true);
    frames(1);
    EXPECT_THAT(events, ElementsAre("Level_01"));
    EXPECT_TRUE(w().system<engine::Services>().journal().takeAnalytics().empty()) << "the local one is out";
}

// Coming back from the base map builds the scene again: the calendar opened by
// itself once this start, and not again.
TEST_F(LevelBuild, AnUnclaimedCalendarOpensByItselfOncePerStart) {
    store->setInt("isFinishWaitTimeDaily", 0);
    loader->gameObject().setActive(true);
    frames(1);
    EXPECT_TRUE(shown(panelType::PanelDaily));
    panels->showHidePanel(panelType::PanelMain);
    // The stored flag is still 0, so what keeps the calendar shut next time is the static
    // calendarOffered, which outlives this loader. The frame lets the old loader go before the new
    // one starts.
    w().destroy(&loader->gameObject());
    frames(1);
    auto* again = inactive("loader2")->addComponent<eventLoadLevel>();
    again->allLevel = 3;
    again->allLevelBonus = 1;
    again->posLevel = levels;
    again->Player = playerObject;
    again->gameObject().setActive(true);
    frames(1);
    EXPECT_FALSE(shown(panelType::PanelDaily)) << "a second scene build of the same start";
    EXPECT_TRUE(shown(panelType::PanelMain));
}

// The stored "claimed, waiting" flag stays set until the calendar itself is
// opened again, so a new date since the claim decides: the calendar opened by
// itself only on the day of a claim, never on the days after it.
TEST_F(LevelBuild, TheCalendarOpensByItselfOnEveryNewDateSinceTheClaim) {
    struct Case {
        const char* name;
        int waiting;        // the stored flag
        const char* claimed; // the stored claim date, "" for none
        bool opens;
    };
    const Case cases[] = {
        {"never claimed", 0, "", true},
        {"claimed yesterday", 1, "2026:12:22", true},
        {"claimed today", 1, "2026:12:23", false},
        {"claimed tomorrow (the clock went back)", 1, "2026:12:24", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row opens the calendar and sets this flag, which would keep it shut in every
        // row after it.
        eventLoadLevel::calendarOffered = false;
        w().setClock(std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 9, 30)));
        store->setInt("isFinishWaitTimeDaily", c.waiting);
        store->setString("timeDailySave", c.claimed);
        auto* again = inactive(std::string("loader ") + c.name)->addComponent<eventLoadLevel>();
        again->allLevel = 3;
        again->allLevelBonus = 1;
        again->posLevel = levels;
        again->Player = playerObject;
        again->gameObject().setActive(true);
        frames(1);
        EXPECT_EQ(shown(panelType::PanelDaily), c.opens);
        // Closes a calendar this row may have opened, so that the next row does not find it
        // already showing.
        panels->showHidePanel(panelType::PanelMain);
        w().destroy(&again->gameObject());
        frames(1);
    }
}

// With the claim flag set and no earlier level to replace, the build skips both the calendar and
// the loading bar. The player is the only crowd member, so both counts are 1.
TEST_F(LevelBuild, TheFirstBuildGoesStraightToTheMainScreen) {
    store->setInt("isFinishWaitTimeDaily", 1);
    loader->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(builtLevel(), "Level1");
    EXPECT_TRUE(shown(panelType::PanelMain));
    EXPECT_FALSE(shown(panelType::PanelLoading));
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_THAT(w().system<engine::Services>().journal().takeAnalytics(), ElementsAre("Level_01"));
    const auto log = engine::Log::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Level01"), log.end());
    // The lines below go through this pointer, so the test has to stop here if no run controller
    // was built.
    ASSERT_NE(GameManager::instancerManager.get(), nullptr);
    EXPECT_EQ(playerObject->transform().parent(), &GameManager::instancerManager->parentAllPlayer->transform())
        << "the run controller takes the player into its crowd";
    EXPECT_EQ(GameManager::instancerManager->crowdCount(), 1);
    EXPECT_THAT(shownPanelNames(), ElementsAre("PanelMain"));
    EXPECT_EQ(crowdSize(), 1);
}

// The loader is never activated here. The size is then -1, which tells a missing level apart from
// an empty crowd.
TEST_F(LevelBuild, WithoutALevelTheReportSaysSo) {
    EXPECT_EQ(crowdSize(), -1);
    panels->showHidePanel(panelType::PanelLoading);
    EXPECT_THAT(shownPanelNames(), ElementsAre("PanelLoading"));
}

// The claim flag is never stored here, and a missing flag counts as unclaimed.
TEST_F(LevelBuild, WithoutTheDailyClaimTheDailyPanelCoversTheMainScreen) {
    loader->gameObject().setActive(true);
    frames(1);
    EXPECT_TRUE(shown(panelType::PanelDaily));
    EXPECT_FALSE(shown(panelType::PanelMain));
}

TEST_F(LevelBuild, AFurtherBuildResetsThePlayerAndShowsTheLoadingBar) {
    store->setInt("isFinishWaitTimeDaily", 1);
    loader->gameObject().setActive(true);
    frames(1);
    player->eventDied(); // the player died in the first level
    EXPECT_EQ(GameManager::instancerManager->crowdCount(), 0);
    // The player's object is switched off some time after the death, not at once, so the test
    // waits for it. The next build then has to switch it on again.
    seconds(1.1);
    EXPECT_FALSE(playerObject->activeSelf());

    infoPlayer::level = 1;
    hint->setActive(false);
    // The first build put the player inside the level's own tree, so it has to be moved out before
    // that tree is destroyed.
    loader->loadLevel();
    frames(1);
    EXPECT_EQ(builtLevel(), "Level2");
    ASSERT_TRUE(playerObject->ref().alive()) << "the player must not go with the old level";
    EXPECT_TRUE(playerObject->activeSelf());
    EXPECT_FALSE(player->isDied);
    EXPECT_EQ(playerObject->transform().parent(), &GameManager::instancerManager->parentAllPlayer->transform());
    EXPECT_TRUE(shown(panelType::PanelLoading));
    EXPECT_TRUE(hint->activeSelf());
    seconds(0.6);
    EXPECT_TRUE(shown(panelType::PanelMain));
    EXPECT_FALSE(shown(panelType::PanelLoading));
}

TEST_F(LevelBuild, AMissingTemplateIsLoggedAndTheScreensStillSwitch) {
    store->setInt("isFinishWaitTimeDaily", 1);
    // The file has to go before the loader is activated, because that is when the template is
    // read.
    std::filesystem::remove(dir / "Level" / "Level1.json");
    loader->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(builtLevel(), "");
    EXPECT_TRUE(shown(panelType::PanelMain));
    bool named = false;
    for (auto& line : engine::Log::lines()) named = named || line.find("Level/Level1") != std::string::npos;
    EXPECT_TRUE(named);
}

// Two rows share one panel type, and both have to follow it when it is shown and when it is
// hidden. A search that stopped at the first match would leave the second as it was.
TEST_F(LevelBuild, ShowHidePanelShowsEveryRowOfTheType) {
    auto* second = w().createObject("secondHud");
    panels->listPanel.push_back({panelType::PanelPlayGame, second});
    panels->showHidePanel(panelType::PanelPlayGame);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(shown(panelType::PanelPlayGame));
    for (int k = 0; k < kPanelTypeCount; ++k) {
        // Index 1 is the play panel, the only one of the fixture's panels that should be showing.
        if (k != 1) {
            EXPECT_FALSE(panelObjects[k]->activeSelf()) << k;
        }
    }
    panels->showHidePanel(panelType::PanelWin);
    EXPECT_FALSE(second->activeSelf());
}

} // namespace
