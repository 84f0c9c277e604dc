// The M key flips the game's own sound switch: in every scene the saved
// setting and the listener volume agree, and in the run scene the sound
// button shows it.
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>

#include <stdlib.h>

#include "app/Application.h"
#include "app/SoundSwitch.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"

namespace {

struct SoundFolder : TempFolder {
    SoundFolder() : TempFolder("brsound") {}
};

TEST(SoundSwitch, FlipsTheSavedSettingAndTheVolumeInEveryScene) {
    struct Case {
        const char* scene;
        const char* button; // the sound button's icon, where the scene has one
    };
    const Case cases[] = {{"SampleScene", "Canvas/PanelMain/TopBar/BtnSound/Icon"}, {"SceneConstruction", nullptr}, {"Start", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SoundFolder dir;
        Options o;
        o.headless = true;
        o.dataDir = (dir.path / "data").string();
        o.contentDir = BR_CONTENT_DIR;
        o.scene = c.scene;
        // Saved off: the first flip turns it on, whatever the scene has loaded.
        engine::KeyValueStore::open(dir.path / "data" / "progress.db")->setInt("onOffSound", 1);
        Application app(o);
        std::string error;
        ASSERT_TRUE(app.start(error)) << error;
        for (int i = 0; i < 5; ++i) app.step(1.0 / 60);
        auto& audio = app.world().system<engine::AudioSystem>();
        auto icon = [&] {
            engine::GameObject* o = c.button ? app.world().findIncludingInactive(c.button) : nullptr;
            return o ? o->getComponent<engine::Image>()->sprite.name : std::string();
        };
        for (int expected : {0, 1, 0}) {
            soundSwitch::flip(app.world());
            app.step(1.0 / 60);
            EXPECT_EQ(app.store().getInt("onOffSound"), expected);
            EXPECT_EQ(soundSwitch::on(), expected == 0);
            EXPECT_EQ(audio.listenerVolume(), expected == 0 ? 1.0f : 0.0f);
            if (c.button) {
                EXPECT_EQ(icon(), expected == 0 ? "iconSoundOn" : "iconSoundOff");
            }
        }
    }
}

} // namespace
