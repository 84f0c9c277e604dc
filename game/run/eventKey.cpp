/*
 * Shows or hides a pickup by level number and a stored flag, and on contact credits one key,
 * announces it and sets the flag. Both start() and onTriggerEnter() build the flag's name from
 * level + 1, so a value written by the pickup is found when that level starts again.
 */
#include "game/run/eventKey.h"

#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/run/RunEvents.h"

void eventKey::describe(engine::TypeBuilder<eventKey>& t) {
    t.field("hightLight", &eventKey::hightLight).field("hightLightLoop", &eventKey::hightLightLoop).field("parent", &eventKey::parent);
}

std::string eventKey::takenKey(int levelNumber) { return profile::familyKey(storeKey::KeyLevel, levelNumber); }

void eventKey::start() {
    const int n = infoPlayer::level + 1;
    if (engine::Prefs::getInt(takenKey(n)) != 1 && offeredOn(n)) {
        if (auto* glow = hightLightLoop.get()) glow->play();
        return;
    }
    if (auto* p = parent.get()) p->setActive(false);
}

void eventKey::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* burst = hightLight.get()) burst->play();
    // The count goes up before the event, so a listener that reads it sees the new total.
    profile::add(infoPlayer::key, 1);
    runEvents::keyTaken.invoke();
    gameObject().setActive(false);
    engine::Prefs::setInt(takenKey(infoPlayer::level + 1), 1);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipKey);
}
