#pragma once
#include "game/combat/bossProjectile.h"

// The Gatling boss's bullet: flies straight along its facing and goes back
// once it is maxDistanceBullet from the muzzle it left.
class eventBulletBoos : public bossProjectile {
public:
    float speed = 0;

    eventBulletBoos() : bossProjectile(PoolObjectType::BulletBossGatling) {}
    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventBulletBoos>& t);

private:
    // The launcher places the bullet at the boss's muzzle before showing it.
    engine::Vec3 m_muzzle{0.0f};
};
