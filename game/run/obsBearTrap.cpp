/*
 * Handles a crowd member stepping into the trap: during a boost the trap is smashed and the member
 * lives on, otherwise the member is killed and the jaws snap.
 */
#include "game/run/obsBearTrap.h"

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/trackCrowd.h"

void obsBearTrap::describe(engine::TypeBuilder<obsBearTrap>& t) {
    t.field("parent", &obsBearTrap::parent).field("aniFlap", &obsBearTrap::aniFlap);
}

void obsBearTrap::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& member = other.gameObject();
    if (!member.compareTag("Player")) return;
    GameManager* run = GameManager::instancerManager.get();
    // With no GameManager the trap acts as if no boost were on. The early return keeps the splash,
    // the sound and the kill out of the boost case.
    if (run && run->isFlash) {
        trackCrowd::smash(member, parent.get());
        return;
    }
    trackCrowd::splashAt(member);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipJump);
    // The death first, then the jaws: the member is out of the crowd before the snap shows.
    trackCrowd::killMember(member, other);
    if (auto* jaws = aniFlap.get()) jaws->setTrigger("flap");
}
