// Level 1 played as a person would: past the daily reward, a press on the start area, a held run with a drag to
// the end of the track. One run through the real binary checks what the report
// shows; one in the test's own process checks what the report cannot (where the
// crowd is, the HUD's bar). The level templates are checked for an end the HUD
// can measure to, at a distance that makes a run last half a minute to a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/infoPower.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/siege/castleManager.h"
#include "game/ui/eventPanelGamePlay.h"

using nlohmann::json;

namespace {

constexpr const char* kStartArea = "Canvas/BtnStart";
constexpr const char* kDailyClose = "Canvas/PanelDaily/Frame/BtnClose";

json contentFile(const std::string& resource) {
    return json::parse(readFile(std::filesystem::path(BR_CONTENT_DIR) / (resource + ".json")));
}

// The run speed the scene's balance table gives.
double runSpeed() {
    const json scene = contentFile("scenes/SampleScene");
    for (const json& root : scene["roots"])
        for (const json& c : root.value("components", json::array()))
            if (c["type"] == "infoPower") return c["speedMapNormal"].get<double>();
    ADD_FAILURE() << "no infoPower in SampleScene";
    return 1;
}

// Where a level template puts its end marker along the track.
double endOfTrack(const std::string& level) {
    const json tmpl = contentFile("Level/" + level);
    for (const json& child : tmpl["children"])
        if (child.value("name", "") == "Castle" || child.value("name", "") == "Chest")
            return child["transform"]["position"][2].get<double>();
    ADD_FAILURE() << level << " has no Castle or Chest marker";
    return 0;
}

// Seconds of held running that reach the end of level 1, with a second to spare.
double holdToEndOfLevelOne() { return endOfTrack("Level1") / runSpeed() + 1.0; }

bool hasSound(const json& sounds, const std::string& action) {
    return std::any_of(sounds.begin(), sounds.end(), [&](const json& s) {
        return s["source"] == "audioSourceRun" && s["clip"] == "audioClipRun" && s["action"] == action;
    });
}

std::vector<std::string> strings(const json& list) { return list.get<std::vector<std::string>>(); }

} // namespace

TEST(RunLevel, LevelOneFromTheMainPanelToTheEndOfTheTrack) {
    TempDir dir;
    const double hold = holdToEndOfLevelOne();
    const json script = json::array({
        {{"wait", 0.5}}, {{"dump", "launched"}},
        {{"click", kDailyClose}}, {{"wait", 0.1}}, {{"dump", "main"}},
        {{"pointerDown", {kHoldX, kHoldY}}}, {{"wait", 0.2}}, {{"dump", "running"}},
        {{"drag", {{"from", {kHoldX, kHoldY}}, {"to", {kHoldX + 200, kHoldY}}, {"seconds", 1.0}}}},
        {{"drag", {{"from", {kHoldX + 200, kHoldY}}, {"to", {kHoldX, kHoldY}}, {"seconds", 1.0}}}},
        {{"wait", hold - 2.2}}, {{"dump", "at-the-end"}},
        {{"pointerUp", {kHoldX, kHoldY}}}, {{"wait", 1.0}}, {{"dump", "released"}},
    });
    const auto file = dir.write("script.json", script.dump());
    // Straight into the run scene: the first scene's switch waits for a parse on a
    // worker thread, which headless frames outrun.
    const auto r = runBinary({"--headless", "--scene", "SampleScene", "--data-dir", (dir.path / "data").string(),
                              "--script", file.string(), "--report", (dir.path / "report.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json report = json::parse(readFile(dir.path / "report.json"));
    ASSERT_EQ(report["result"], "ok") << report.dump(2);
    const json& snaps = report["snapshots"];
    ASSERT_EQ(snaps.size(), 5u);
    const json &launched = snaps[0], &main = snaps[1], &running = snaps[2], &end = snaps[3], &released = snaps[4];

    // The run scene built level 1 and opened the daily reward over the main panel.
    EXPECT_EQ(launched["scene"], "SampleScene");
    EXPECT_EQ(strings(launched["panels"]), std::vector<std::string>{"PanelDaily"});
    EXPECT_EQ(strings(launched["analytics"]), std::vector<std::string>{"Level_01"});
    const auto log = strings(launched["log"]);
    EXPECT_NE(std::find(log.begin(), log.end(), "Level01"), log.end()) << launched["log"].dump();
    EXPECT_EQ(launched["crowd"], 1);

    EXPECT_EQ(strings(main["panels"]), std::vector<std::string>{"PanelMain"});
    EXPECT_FALSE(hasSound(main["sounds"], "play")) << "nothing runs before the press";

    // The press on the start area shows the HUD, and holding runs with its sound.
    EXPECT_EQ(strings(running["panels"]), std::vector<std::string>{"PanelPlayGame"});
    EXPECT_TRUE(hasSound(running["sounds"], "play")) << running["sounds"].dump();
    EXPECT_EQ(running["crowd"], 1);

    // Steering back and forth does not restart the loop; the run goes on to the castle, where the
    // approach takes the crowd over (the run sound stops) and the battle trigger sounds.
    EXPECT_TRUE(hasSound(end["sounds"], "stop")) << end["sounds"].dump();
    EXPECT_FALSE(hasSound(end["sounds"], "play")) << end["sounds"].dump();
    EXPECT_TRUE(std::any_of(end["sounds"].begin(), end["sounds"].end(),
                            [](const json& s) { return s["clip"] == "audioClipStartBattleCastle"; }));
    EXPECT_EQ(strings(end["panels"]), std::vector<std::string>{"PanelPlayGame"});
    EXPECT_GT(end["crowd"].get<int>(), 1) << "allies joined on the way";

    // Letting go changes nothing now: the siege runs on and the HUD stays.
    EXPECT_FALSE(hasSound(released["sounds"], "play")) << released["sounds"].dump();
    EXPECT_EQ(strings(released["panels"]), std::vector<std::string>{"PanelPlayGame"});
    EXPECT_TRUE(strings(released["analytics"]).empty()) << "level 1 starts once";
}

// The same level in this process, where the crowd and the HUD can be looked at.
class LevelOneInProcess : public InProcessGame {
protected:
    engine::Vec3 carrier() { return Drag::instance->transform().position(); }
    float bar() { return eventPanelGamePlay::instance->imgProcessLevel->fillAmount(); }
    double endZ() { return castleManager::instance->posStartBattle->transform().position().z; }
    bool hintShown() { return w().findIncludingInactive(kStartArea)->transform().child(0)->gameObject().activeSelf(); }
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
};

TEST_F(LevelOneInProcess, HoldingRunsTheCrowdToTheEndAndFillsTheBar) {
    ASSERT_TRUE(eventPanelGame::instance->isShown(panelType::PanelDaily));
    click(kDailyClose);
    ASSERT_TRUE(eventPanelGame::instance->isShown(panelType::PanelMain));
    ASSERT_TRUE(castleManager::instance) << "level 1 ends at the castle's marker";
    EXPECT_EQ(carrier(), engine::Vec3(0.0f));

    bridge::pointerDown(w(), {kHoldX, kHoldY});
    app->step(kFrame);
    ASSERT_TRUE(eventPanelGame::instance->isShown(panelType::PanelPlayGame));
    EXPECT_EQ(eventPanelGamePlay::instance->txtLevel->text, "LEVEL 1");
    EXPECT_TRUE(GameManager::instancerManager->isStartGame);
    EXPECT_FLOAT_EQ(eventPanelGamePlay::instance->startDistance(), static_cast<float>(endZ()));

    // A drag to the right steers the crowd right while it runs on.
    for (int i = 1; i <= 20; ++i) {
        bridge::pointerMove(w(), {kHoldX + 10.0f * static_cast<float>(i), kHoldY});
        app->step(kFrame);
    }
    EXPECT_GT(carrier().x, 2.0f) << "200 pixels of drag";
    EXPECT_LT(carrier().x, 4.5f) << "but not past the side of the track";
    // And back to the centre line, where the bar measures the whole way.
    for (int i = 19; i >= 0; --i) {
        bridge::pointerMove(w(), {kHoldX + 10.0f * static_cast<float>(i), kHoldY});
        app->step(kFrame);
    }
    EXPECT_NEAR(carrier().x, 0.0f, 0.05f);

    // Held running reaches the castle's approach; the bar only ever grows on the way.
    w().system<engine::AudioSystem>().recorder()->take();
    double held = 41 * kFrame;
    float last = bar();
    while (!GameManager::instancerManager->isBattle && held < 90) {
        app->step(kFrame);
        held += kFrame;
        ASSERT_GE(bar(), last) << "at z " << carrier().z;
        last = bar();
    }
    EXPECT_GE(held, 28.0) << "the track takes about half a minute of running (the crowd's front reaches the approach first)";
    EXPECT_LE(held, 60.0) << "and at most a minute";
    EXPECT_GT(carrier().z, endZ() - 10) << "the front of the crowd touched the approach";
    EXPECT_GT(GameManager::instancerManager->crowdCount(), 1) << "allies joined on the way";

    // The approach takes over: the run sound stops, the bar is full, and the
    // crowd is carried to its battle line whatever the finger does.
    app->step(kFrame);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    const auto events = w().system<engine::AudioSystem>().recorder()->take();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.source == "audioSourceRun" && e.action == "stop";
    }));
    bridge::pointerUp(w(), {kHoldX, kHoldY});
    seconds(2.5);
    const engine::Vec3 line = castleManager::instance->allyAnchor->transform().position();
    EXPECT_LT(glm::distance(carrier(), line), 0.5f) << "at the battle line";
}

TEST(LevelTemplates, EachEndsAtAMarkerHalfAMinuteToAMinuteAway) {
    TempDir dir;
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.contentDir = BR_CONTENT_DIR;
    o.scene = "SampleScene";
    Application app(o);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    engine::World& w = app.world();
    const float speed = infoPower::instance->speedMapNormal;
    ASSERT_GT(speed, 0.0f);

    std::vector<std::string> levels;
    for (int n = 1; n <= 22; ++n) levels.push_back("Level/Level" + std::to_string(n));
    for (int k = 1; k <= 3; ++k) levels.push_back("Level/LevelBonus" + std::to_string(k));

    float previousNormal = 0;
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        const bool bonus = path.find("Bonus") != std::string::npos;
        engine::GameObject* holder = w.createObject("holder");
        engine::GameObject* level = w.system<engine::Content>().instantiate(path, &holder->transform());
        ASSERT_NE(level, nullptr);
        const auto runs = level->getComponentsInChildren<GameManager>();
        ASSERT_EQ(runs.size(), 1u) << "one run controller per level";
        ASSERT_TRUE(runs[0]->parentAllPlayer);
        EXPECT_EQ(runs[0]->parentAllPlayer->transform().childCount(), 0u) << "the player joins when it starts";
        ASSERT_EQ(level->getComponentsInChildren<Drag>().size(), 1u) << "one crowd carrier";

        // The HUD measures to the castle on a normal level, to the chest on a bonus level.
        engine::GameObject* end = nullptr;
        if (bonus) {
            EXPECT_TRUE(level->getComponentsInChildren<castleManager>().empty());
            const auto chests = level->getComponentsInChildren<eventHomVang>();
            ASSERT_EQ(chests.size(), 1u);
            end = chests[0]->posStartBattle.get();
        } else {
            EXPECT_TRUE(level->getComponentsInChildren<eventHomVang>().empty());
            const auto castles = level->getComponentsInChildren<castleManager>();
            ASSERT_EQ(castles.size(), 1u);
            end = castles[0]->posStartBattle.get();
        }
        ASSERT_NE(end, nullptr);
        const engine::Vec3 p = end->transform().position();
        EXPECT_EQ(p.x, 0.0f) << "on the centre line";
        const float seconds = p.z / speed;
        EXPECT_GE(seconds, 30.0f);
        EXPECT_LE(seconds, 60.0f);
        if (!bonus) {
            EXPECT_GE(p.z, previousNormal) << "tracks never get shorter";
            previousNormal = p.z;
        }
        w.destroy(holder);
        app.step(kFrame);
    }
}

TEST_F(LevelOneInProcess, TheStartAreaStaysLiveDuringTheRunAndAfterARebuild) {
    click(kDailyClose);
    bridge::pointerDown(w(), {kHoldX, kHoldY});
    seconds(1.0);
    EXPECT_FALSE(hintShown());
    bridge::pointerUp(w(), {kHoldX, kHoldY});
    seconds(2.1);
    EXPECT_TRUE(hintShown()) << "the hint comes back 2 s after letting go";
    EXPECT_TRUE(shown(panelType::PanelPlayGame));
    bridge::pointerDown(w(), {kHoldX, kHoldY});
    app->step(kFrame);
    EXPECT_FALSE(hintShown()) << "the next press, in the middle of the run, hides it";
    bridge::pointerUp(w(), {kHoldX, kHoldY});
    app->step(kFrame);

    // A rebuild (what replay and next level do) goes behind the loading bar to the
    // main panel, with a fresh level, the player back in its crowd and the hint up.
    eventLoadLevel::instance->loadLevel();
    app->step(kFrame);
    EXPECT_TRUE(shown(panelType::PanelLoading));
    seconds(1.5);
    ASSERT_TRUE(shown(panelType::PanelMain));
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(GameManager::instancerManager->crowdCount(), 1);
    EXPECT_EQ(carrier(), engine::Vec3(0.0f));
    bridge::pointerDown(w(), {kHoldX, kHoldY});
    app->step(kFrame);
    EXPECT_TRUE(shown(panelType::PanelPlayGame)) << "one press starts the rebuilt level";
    seconds(1.0);
    EXPECT_GT(carrier().z, 7.0f);
}

TEST_F(LevelOneInProcess, TheSoundButtonMutesAndShowsItsIcon) {
    click(kDailyClose);
    const auto* icon = w().find("Canvas/PanelMain/TopBar/BtnSound/Icon")->getComponent<engine::Image>();
    EXPECT_EQ(icon->sprite.name, "iconSoundOn");
    click("Canvas/PanelMain/TopBar/BtnSound");
    EXPECT_EQ(icon->sprite.name, "iconSoundOff");
    EXPECT_EQ(w().system<engine::AudioSystem>().listenerVolume(), 0.0f);
    EXPECT_EQ(engine::Prefs::getInt("onOffSound"), 1);
    click("Canvas/PanelMain/TopBar/BtnSound");
    EXPECT_EQ(icon->sprite.name, "iconSoundOn");
    EXPECT_EQ(w().system<engine::AudioSystem>().listenerVolume(), 1.0f);
}
