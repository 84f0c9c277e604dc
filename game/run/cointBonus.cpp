/*
 * Counts a coin when an object tagged Player touches the trigger, then plays the pickup sound if
 * there is a SoundManager. A trigger without a parent hides itself instead.
 */
#include "game/run/cointBonus.h"

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/GameBonusManager.h"

void cointBonus::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    engine::GameObject* model = gameObject().parentObject();
    (model ? model : &gameObject())->setActive(false);
    GameBonusManager::allCointGet += 1;
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipCoinUp);
}
