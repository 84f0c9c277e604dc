#include "app/SoundSwitch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"

namespace soundSwitch {

// The saved setting is the truth: a scene without the profile holder has not loaded it.
bool on() { return engine::Prefs::getInt(profile::find(infoPlayer::onOffSound)->key) == 0; }

void flip(engine::World& world) {
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->eventOnOffSound();
        return;
    }
    profile::set(infoPlayer::onOffSound, on() ? 1 : 0);
    world.system<engine::AudioSystem>().setListenerVolume(on() ? 1.0f : 0.0f);
}

} // namespace soundSwitch
