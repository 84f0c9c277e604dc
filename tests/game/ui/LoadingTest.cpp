/*
 * Checks the loading bars: the one between levels, which ends on the main panel, and the ones that
 * end in a scene switch. The first fixture shows the loading panel and runs its sequence as a
 * coroutine on another object. The second adds a temporary content folder with two tiny scenes, so
 * that real loads can be started. A load is parsed on a worker in real time while the bar runs on
 * game time, so these tests sleep as well as step frames. The new scene may become current only
 * after the bar is full.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/RunFixture.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "game/ui/eventLoadSceneConstruction.h"
#include "game/ui/eventLoading.h"
#include "game/ui/eventLoadingInGame.h"

namespace {

// Fixture for the bar between levels, set to half a second, which is 30 frames at 60 a second.
class Loading : public RunFixture {
public:
    eventLoadingInGame* loading = nullptr;
    engine::GameObject* host = nullptr; // the component that runs the sequence (the loader)

    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildPanels();
        auto* panel = panelObjects[static_cast<size_t>(panelType::PanelLoading)];
        panel->setActive(false);
        loading = panel->addComponent<eventLoadingInGame>();
        loading->imgBar = w().createObject("bar", &panel->transform())->addComponent<engine::Image>();
        loading->timeLoading = 0.5f;
        host = w().createObject("loader");
        host->addComponent<engine::AudioSource>(); // any component can run it
        frames(1);
    }
    // As the level loader does it: show the panel, run the sequence on its own component.
    void nextLevelLoad() {
        // The panel is shown first because showing it empties the bar; the coroutine then takes
        // its first step at once, within the same call.
        panels->showHidePanel(panelType::PanelLoading);
        host->getComponent<engine::AudioSource>()->startCoroutine(loading->runAniLoading(false, false));
    }
    float fill() const { return loading->imgBar->fillAmount(); }
};

// The first step leaves the bar at 1/30. After 0.4 s, 24 more frames, it is not yet full, and the
// further 0.15 s takes it past the end.
TEST_F(Loading, TheBarFillsOverItsTimeThenTheMainPanelShows) {
    nextLevelLoad();
    EXPECT_NEAR(fill(), 1.0f / 30.0f, 1e-4) << "the first frame's step: 1 / 0.5 s x 1/60 s";
    seconds(0.4);
    EXPECT_TRUE(shown(panelType::PanelLoading));
    seconds(0.15);
    EXPECT_TRUE(shown(panelType::PanelMain));
    EXPECT_FALSE(shown(panelType::PanelLoading));
}

TEST_F(Loading, ASecondLoadStartsFromAnEmptyBar) {
    nextLevelLoad();
    seconds(1);
    ASSERT_TRUE(shown(panelType::PanelMain));
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    nextLevelLoad();
    EXPECT_NEAR(fill(), 1.0f / 30.0f, 1e-4) << "reset to 0 when the panel showed again";
    frames(10);
    EXPECT_TRUE(shown(panelType::PanelLoading));
}

// A time of zero must not divide by zero: the bar is full in the first step, yet the panel changes
// only on the next frame.
TEST_F(Loading, ZeroSecondsFillsAtOnceAndFinishesTheNextFrame) {
    loading->timeLoading = 0;
    nextLevelLoad();
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_TRUE(shown(panelType::PanelLoading));
    frames(1);
    EXPECT_TRUE(shown(panelType::PanelMain));
}

// Scene switches: a content folder with the two scenes.
class SceneSwitch : public Loading {
public:
    std::filesystem::path dir;
    void SetUp() override {
        Loading::SetUp();
        // The folder carries the running test's name, so tests running side by side do not write
        // into each other's scenes.
        dir = std::filesystem::temp_directory_path() /
              ("br-scenes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "scenes");
        // Each scene has a single root called "inside" plus the scene's name, for example
        // insideSampleScene, so finding that object proves which content was loaded.
        for (const char* name : {"SceneConstruction", "SampleScene"})
            std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "roots": [{"name": "inside)" << name << R"("}]})";
        w().system<engine::Content>().setContentDir(dir.string());
        // Sets only the name; nothing is loaded, so a later change of name comes from the switch
        // under test.
        w().setSceneName("SampleScene");
    }
    void TearDown() override {
        Loading::TearDown();
        // With an error code a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Frames until the scene manager has nothing in flight (parsing is on a worker).
    void settle() {
        // The millisecond of sleep gives the worker real time and the frame lets the manager act
        // on its result. The limit of 500 rounds keeps a stuck load from hanging the test.
        for (int i = 0; i < 500 && w().system<engine::SceneManager>().pendingLoads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
    }
};

TEST_F(SceneSwitch, TheConstructionButtonClicksAndSwitchesOnlyOnceTheBarIsFull) {
    auto* button = w().createObject("toConstruction", &panelObjects[0]->transform())
                       ->addComponent<eventLoadSceneConstruction>();
    panels->showHidePanel(panelType::PanelMain);
    // Drops the sounds made so far, so that the click is the only one in the list.
    sounds();
    button->loadSceneConstruction();
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audioSourceClick/audioClipClick/play"));
    EXPECT_TRUE(shown(panelType::PanelLoading));
    ASSERT_TRUE(loading->operation);
    EXPECT_FALSE(loading->operation->allowSceneActivation);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // parsing is done long before the bar
    // 0.3 s of the 0.5 s bar: the parse has had its time, so only the activation hold keeps the
    // old scene. The next 0.3 s fills the bar and lets go.
    seconds(0.3);
    EXPECT_EQ(w().sceneName(), "SampleScene") << "held back until the bar is full";
    seconds(0.3);
    settle();
    EXPECT_EQ(w().sceneName(), "SceneConstruction");
    EXPECT_NE(w().find("insideSceneConstruction"), nullptr);
}

// The opening loader starts by itself when enabled, with no button. Six frames are 0.1 s of its
// 0.25 s, so the scene must still be Start, and 0.3 s more completes the bar.
TEST_F(SceneSwitch, TheFirstSceneLoadsTheRunScene) {
    w().setSceneName("Start");
    auto* o = inactive("firstLoading");
    auto* first = o->addComponent<eventLoading>();
    first->imgBar = w().createObject("bar", &o->transform())->addComponent<engine::Image>();
    first->timeLoading = 0.25f;
    o->setActive(true);
    frames(1);
    ASSERT_TRUE(first->operation);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    frames(5);
    EXPECT_EQ(w().sceneName(), "Start");
    seconds(0.3);
    settle();
    EXPECT_EQ(w().sceneName(), "SampleScene");
}

} // namespace

namespace {

TEST_F(SceneSwitch, ASceneThatCannotBeLoadedEndsTheBarBackOnTheMainPanel) {
    // Replaces the good scene file with text that does not parse. The temporary stream closes at
    // the end of the statement, so the load reads the finished file.
    std::ofstream(dir / "scenes" / "SceneConstruction.json") << "{ not json";
    auto* button = w().createObject("toConstruction", &panelObjects[0]->transform())
                       ->addComponent<eventLoadSceneConstruction>();
    panels->showHidePanel(panelType::PanelMain);
    button->loadSceneConstruction();
    seconds(0.6);
    settle();
    frames(2);
    EXPECT_EQ(w().sceneName(), "SampleScene");
    EXPECT_TRUE(shown(panelType::PanelMain)) << "not the loading panel for ever";
    EXPECT_FALSE(shown(panelType::PanelLoading));
}

} // namespace
