/*
 * Carries out what a contact on the track does to a crowd member: death, jump, blood, smoke and
 * sound. The methods hold no state; they reach the pool, run, camera and sound through shared
 * instances and skip the effect whose instance is absent. An object without a crowdMember
 * component neither dies nor jumps.
 */
#include "game/run/trackCrowd.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/poolManager.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/crowdMember.h"

engine::GameObject* trackCrowd::takeBlood() {
    poolManager* pool = poolManager::Instance();
    return pool ? pool->getPoolObject(PoolObjectType::Blood) : nullptr;
}

engine::GameObject* trackCrowd::takeClouds() {
    poolManager* pool = poolManager::Instance();
    return pool ? pool->getPoolObject(PoolObjectType::Clouds_FX) : nullptr;
}

void trackCrowd::died(engine::GameObject& member) {
    if (auto* m = member.getComponent<crowdMember>()) m->eventDied();
}

void trackCrowd::jump(engine::GameObject& member) {
    if (auto* m = member.getComponent<crowdMember>()) m->stateJump();
}

void trackCrowd::splashAt(engine::GameObject& member) {
    engine::GameObject* blood = takeBlood();
    if (!blood) return;
    engine::Transform& t = member.transform();
    blood->transform().setPosition(t.childCount() > 0 ? t.child(0)->position() : t.position());
    blood->setActive(true);
}

void trackCrowd::killMember(engine::GameObject& member, engine::Collider& touched) {
    died(member);
    // Runs after died, which may already have moved the member; the parent test avoids attaching
    // it to the same holder twice. Without a run or a playerDied holder the member keeps its
    // parent.
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get())
            if (member.transform().parent() != &dead->transform()) member.transform().setParent(&dead->transform());
    if (cameraController* cam = cameraController::instance.get()) cam->updateTargetFollow(member.transform().position().z);
    touched.setEnabled(false);
}

void trackCrowd::smash(engine::GameObject& member, engine::GameObject* hazardParent) {
    // An empty pool costs only the smoke: the hazard is still hidden and the sound still plays.
    if (engine::GameObject* smoke = takeClouds()) {
        smoke->setActive(true);
        smoke->transform().setPosition(member.transform().position());
    }
    if (hazardParent) hazardParent->setActive(false);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioCollisionObs, typeAudioClip::audioClipCollisionWhenFlash);
}
