/*
 * Launches the boss projectiles, one operation per boss kind, registered by name so that animation
 * clips can call them. Each launch first checks that the crowd has a member, then takes a
 * projectile from its pool, sets whatever start or target it needs, and activates it. Activation
 * comes last because the projectiles begin their flight when enabled. Once flying, they return
 * themselves to the pool.
 */
#include "game/combat/eventShootingBoss.h"

#include "engine/core/SingleInstance.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/crowdMoves.h"
#include "game/combat/eventBulletBazoka.h"
#include "game/combat/playerManager.h"
#include "game/core/SoundManager.h"
#include "game/core/poolManager.h"
#include "game/run/GameManager.h"

void eventShootingBoss::describe(engine::TypeBuilder<eventShootingBoss>& t) {
    t.field("posFirstBullet", &eventShootingBoss::posFirstBullet)
        .field("posFirstBullet1", &eventShootingBoss::posFirstBullet1)
        .field("fxShootWitch", &eventShootingBoss::fxShootWitch);
    t.op("shootingBazoka", &eventShootingBoss::shootingBazoka)
        .op("shootingBoss", &eventShootingBoss::shootingBoss)
        .op("shootingBossBoom", &eventShootingBoss::shootingBossBoom)
        .op("eventShootingWitch", &eventShootingBoss::eventShootingWitch)
        .op("eventShootingArcher", &eventShootingBoss::eventShootingArcher);
}

void eventShootingBoss::start() { engine::claimInstance(instance, this); }

namespace {

// The crowd holder's first child, or null while the crowd is empty.
engine::GameObject* firstMember() {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr;
    if (!crowd || crowd->transform().childCount() == 0) return nullptr;
    return &crowd->transform().child(0)->gameObject();
}

engine::GameObject* takeFromPool(PoolObjectType kind) {
    poolManager* pool = poolManager::Instance();
    return pool ? pool->getPoolObject(kind) : nullptr;
}

// With no muzzle set, the object stays where the pool left it.
void placeAt(engine::GameObject& ob, const engine::Ref<engine::GameObject>& at) {
    if (engine::GameObject* a = at.get()) ob.transform().setPosition(a->transform().position());
}

} // namespace

void eventShootingBoss::shootingBazoka() {
    engine::GameObject* member = firstMember();
    if (!member) return;
    engine::GameObject* rocket = takeFromPool(PoolObjectType::BulletBossBazoka);
    if (!rocket) return;
    placeAt(*rocket, posFirstBullet);
    // Aims at the member's own shooting object if it has one, and otherwise at whatever shootingOf
    // finds, so the rocket always gets a target.
    engine::GameObject* aim = nullptr;
    if (auto* p = member->getComponent<playerManager>()) aim = p->shooting.get();
    else if (auto* a = member->getComponent<allyPlayer>()) aim = a->shooting.get();
    if (!aim) aim = crowdMoves::shootingOf(member);
    if (auto* b = rocket->getComponent<eventBulletBazoka>()) b->target = aim;
    rocket->setActive(true);
}

void eventShootingBoss::shootingBoss() {
    if (!firstMember()) return;
    engine::GameObject* bullet = takeFromPool(PoolObjectType::BulletBossGatling);
    if (!bullet) return;
    if (engine::GameObject* muzzle = posFirstBullet.get()) {
        bullet->transform().setPosition(muzzle->transform().position());
        // The muzzle's heading only: no pitch or roll, so the bullet flies level.
        engine::Quat q = muzzle->transform().rotation();
        q.x = 0;
        q.z = 0;
        // Dropping x and z leaves a quaternion shorter than 1, so it is scaled back: w 0.4 and y
        // 0.3 have length 0.5 and become 0.8 and 0.6. If almost nothing remains there is no
        // heading to keep, and the identity rotation avoids a division by zero.
        const float n = std::sqrt(q.w * q.w + q.y * q.y);
        bullet->transform().setRotation(n > 1e-6f ? engine::Quat(q.w / n, 0, q.y / n, 0) : engine::Quat(1, 0, 0, 0));
    }
    bullet->setActive(true);
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioShootingBoss, typeAudioClip::audioClipShootingBossGatling);
}

// Hand 2 throws from posFirstBullet and hand 1 from posFirstBullet1. Any other value matches
// neither, so the hands stay as they are and the bomb starts from its pooled position.
void eventShootingBoss::shootingBossBoom(int hand) {
    if (!firstMember()) return;
    engine::GameObject* bomb = takeFromPool(PoolObjectType::BulletBoom);
    if (!bomb) return;
    // The bomb leaves the throwing hand; the other hand shows its own.
    engine::Ref<engine::GameObject> throwing, other;
    if (hand == 2) {
        throwing = posFirstBullet;
        other = posFirstBullet1;
    } else if (hand == 1) {
        throwing = posFirstBullet1;
        other = posFirstBullet;
    }
    if (engine::GameObject* t = throwing.get()) {
        placeAt(*bomb, throwing);
        t->setActive(false);
    }
    if (engine::GameObject* o = other.get()) o->setActive(true);
    bomb->setActive(true);
}

// The effect plays even if the pool has no spell to give. No muzzle is used, because the spell
// starts above a crowd member rather than at the boss.
void eventShootingBoss::eventShootingWitch() {
    if (!firstMember()) return;
    if (auto* fx = fxShootWitch.get()) fx->play();
    if (engine::GameObject* spell = takeFromPool(PoolObjectType::BulletWitch)) spell->setActive(true);
}

// Like the spell, the arrow drops from above its victim, so it needs no start position from here.
void eventShootingBoss::eventShootingArcher() {
    if (!firstMember()) return;
    if (engine::GameObject* arrow = takeFromPool(PoolObjectType::BulletArcher)) arrow->setActive(true);
}
