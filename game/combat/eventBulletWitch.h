#pragma once
#include "game/combat/bossProjectile.h"

// The Witch boss's spell: falls from 30 above a random crowd member onto it.
class eventBulletWitch : public bossProjectile {
public:
    eventBulletWitch() : bossProjectile(PoolObjectType::BulletWitch) {}
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventBulletWitch>&) {}
};
