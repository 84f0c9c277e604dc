/*
 * Handles a touch by an object tagged Player or allyPlayer: it is killed with a splash and a
 * sound, or, while GameManager::isFlash is set, the hazard is smashed instead.
 */
#include "game/run/eventObstacles.h"

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/trackCrowd.h"

void eventObstacles::describe(engine::TypeBuilder<eventObstacles>& t) {
    t.field("parent", &eventObstacles::parent).field("isHole", &eventObstacles::isHole);
}

void eventObstacles::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& member = other.gameObject();
    if (!member.compareTag("Player") && !member.compareTag("allyPlayer")) return;
    GameManager* run = GameManager::instancerManager.get();
    // Without a GameManager the crowd counts as not boosting, so the touch kills.
    if (run && run->isFlash) {
        if (isHole) return;
        trackCrowd::smash(member, parent.get());
        return;
    }
    trackCrowd::splashAt(member);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioCollisionObs, typeAudioClip::audioClipDie);
    trackCrowd::killMember(member, other);
}
