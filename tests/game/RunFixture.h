#pragma once
// A small run scene built in code: profile, tables, sound service, panel
// switcher, camera rig, one level's run controller and crowd, the player.
// Each test builds only the parts it needs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/services/Services.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "app/AppInfo.h"
#include "app/Registration.h"
#include "game/combat/playerManager.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/run/moveCamera.h"

namespace fixture {

inline void registerOnce() { registerAllComponents(); }

// Static state of the game that outlives a world.
inline void resetGameStatics() { ::resetGameStatics(); }

} // namespace fixture

class RunFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::inMemory();
    std::unique_ptr<engine::World> world;

    // Parts, when built.
    infoPower* power = nullptr;
    SoundManager* sound = nullptr;
    eventPanelGame* panels = nullptr;
    std::vector<engine::GameObject*> panelObjects; // one per panel type, in type order
    engine::GameObject* hint = nullptr;
    moveCamera* rig = nullptr;
    cameraController* camera = nullptr;
    GameManager* run = nullptr;
    engine::GameObject* crowd = nullptr;   // parentAllPlayer
    engine::GameObject* dead = nullptr;    // playerDied
    engine::GameObject* target = nullptr;  // targetCameraFollow
    Drag* carrier = nullptr;               // the crowd carrier, parent of the crowd
    playerManager* player = nullptr;

    void SetUp() override {
        fixture::registerOnce();
        fixture::resetGameStatics();
        engine::Prefs::use(store.get());
        world = std::make_unique<engine::World>();
        world->provide(std::make_unique<engine::Services>(*world, AppInfo::serviceSettings()));
        world->system<engine::Input>();
        // The game's texts (English) for texts that take theirs from the string tables.
        world->system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        engine::Log::clear();
    }
    // A test that makes a callback throw on purpose sets this.
    bool failuresExpected = false;

    void TearDown() override {
        if (world && !failuresExpected) {
            EXPECT_EQ(world->failureCount(), 0) << "a callback failed: " << world->firstFailure();
        }
        world.reset();
        engine::Prefs::use(nullptr);
    }

    engine::World& w() { return *world; }
    engine::Input& input() { return w().system<engine::Input>(); }
    engine::RecordingAudioBackend& recorder() { return *w().system<engine::AudioSystem>().recorder(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) w().step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // An object built inactive, so fields can be set before it wakes.
    engine::GameObject* inactive(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* o = w().createObject(name, parent ? &parent->transform() : nullptr);
        o->setActive(false);
        return o;
    }

    void buildProfile() {
        w().createObject("profile")->addComponent<infoPlayer>();
        auto* o = inactive("tables");
        power = o->addComponent<infoPower>();
        power->speedMapNormal = 10;
        power->speedMapFlash = 20;
        power->timeFlash = 2;
        o->setActive(true);
    }

    // Eight channels on child objects and a clip for every sound, named as the enumeration.
    void buildSound() {
        auto& bank = w().system<engine::AudioSystem>().bank();
        auto* o = inactive("sound");
        sound = o->addComponent<SoundManager>();
        for (int k = 0; k < kTypeAudioSourceCount; ++k) {
            auto* ch = w().createObject(std::string("channel") + std::to_string(k), &o->transform());
            auto* src = ch->addComponent<engine::AudioSource>();
            src->loop = k == static_cast<int>(typeAudioSource::audioSourceRun);
            sound->listInfoTypeAudioSources.push_back({static_cast<typeAudioSource>(k), src});
        }
        for (int k = 0; k < kTypeAudioClipCount; ++k) {
            const std::string name = std::string("clip") + std::to_string(k);
            bank.add(engine::AudioClip(name, std::vector<float>(44100, 0.1f))); // one second each
            sound->listInfoAudioClip.push_back({static_cast<typeAudioClip>(k), engine::ClipName{name}});
        }
        auto* button = w().createObject("soundButton", &o->transform());
        sound->imgBtnSound = button->addComponent<engine::Image>();
        sound->sprOnSound.name = "soundOn";
        sound->sprOffSound.name = "soundOff";
        o->setActive(true);
    }

    // The nine screens, each its own object, and a start area with its hint.
    void buildPanels() {
        auto* o = inactive("panels");
        panels = o->addComponent<eventPanelGame>();
        for (int k = 0; k < kPanelTypeCount; ++k) {
            auto* p = w().createObject(panelTypeName(static_cast<panelType>(k)), &o->transform());
            panelObjects.push_back(p);
            panels->listPanel.push_back({static_cast<panelType>(k), p});
        }
        auto* start = w().createObject("startArea", &o->transform());
        hint = w().createObject("hint", &start->transform());
        panels->btnStart = start;
        o->setActive(true);
    }

    void buildCamera() {
        auto* r = w().createObject("cameraRig");
        rig = r->addComponent<moveCamera>();
        auto* cam = w().createObject("camera", &r->transform());
        cam->transform().setLocalPosition({0, 12, -10});
        camera = cam->addComponent<cameraController>();
        camera->offset = {0, 12, -10};
    }

    // One level's run controller: a carrier (with Drag) that holds the crowd,
    // the dead holder and the camera target, with `members` crowd members.
    void buildLevel(int members = 1) {
        auto* level = inactive("level");
        auto* car = w().createObject("carrier", &level->transform());
        carrier = car->addComponent<Drag>();
        crowd = w().createObject("crowd", &car->transform());
        for (int i = 0; i < members; ++i) w().createObject("member" + std::to_string(i), &crowd->transform());
        dead = w().createObject("dead", &level->transform());
        target = w().createObject("target", &level->transform());
        target->transform().setLocalPosition({0, 1, 5});
        run = level->addComponent<GameManager>();
        run->parentAllPlayer = crowd;
        run->playerDied = dead;
        run->targetCameraFollow = target;
        level->setActive(true);
    }

    void buildPlayer() {
        auto* o = inactive("player");
        player = o->addComponent<playerManager>();
        o->setActive(true);
    }

    bool shown(panelType type) const { return panelObjects[static_cast<size_t>(type)]->activeSelf(); }

    // Sounds recorded since the last call, as "source/clip/action".
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& e : recorder().take())
            if (e.action != "volume") out.push_back(e.source + "/" + e.clip + "/" + e.action);
        return out;
    }

    // The primary pointer, in screen pixels.
    void press(float x = 540, float y = 1200) { input().pointerDown({x, y}); }
    void move(float x, float y = 1200) { input().pointerMove({x, y}); }
    void release(float x = 540, float y = 1200) { input().pointerUp({x, y}); }
};
