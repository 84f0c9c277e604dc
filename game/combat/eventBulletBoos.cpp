/*
 * Moves a bullet forward on each fixed step and gives it back on a player hit or once out of
 * range.
 */
#include "game/combat/eventBulletBoos.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/eventShootingBoss.h"
#include "game/combat/straightBullet.h"
#include "game/run/GameManager.h"

void eventBulletBoos::describe(engine::TypeBuilder<eventBulletBoos>& t) {
    t.field("speed", &eventBulletBoos::speed);
    // A flight that hits nobody ends by range, so the bullet has to move away from the muzzle to
    // be given back.
    t.rule([](const eventBulletBoos& b, engine::RuleReport& r) {
        if (b.speed <= 0) r.fail("speed", "must be positive");
    });
}

void eventBulletBoos::onEnable() { m_muzzle = transform().position(); }

void eventBulletBoos::fixedUpdate() {
    engine::Transform& t = transform();
    // At speed 40 and a fixed step of 0.02 s the bullet advances 0.8 per step.
    t.setPosition(t.position() + t.forward() * (speed * static_cast<float>(world().fixedDeltaTime())));
    GameManager* run = GameManager::instancerManager.get();
    // Without a run the reach is 0, so any distance from the muzzle sends the bullet back.
    const float reach = run ? run->maxDistanceBullet : 0.0f;
    // Range counts from the boss's muzzle; without a launcher, from where it started.
    engine::Vec3 from = m_muzzle;
    if (eventShootingBoss* boss = eventShootingBoss::instance.get())
        if (engine::GameObject* muzzle = boss->posFirstBullet.get()) from = muzzle->transform().position();
    if (glm::length(t.position() - from) > reach) giveBack();
}

void eventBulletBoos::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    giveBack();
    splashBlood(other.gameObject());
}
