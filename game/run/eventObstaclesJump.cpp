/*
 * Plays the jump sound, if there is a SoundManager, and makes the touching object jump through
 * trackCrowd; only the Player tag counts.
 */
#include "game/run/eventObstaclesJump.h"

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/trackCrowd.h"

void eventObstaclesJump::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipJump);
    trackCrowd::jump(other.gameObject());
}
