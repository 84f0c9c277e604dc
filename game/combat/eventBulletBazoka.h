#pragma once
#include "engine/core/Ref.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/bossProjectile.h"

// The Bazoka boss's rocket: climbs 30 above a spot near its target, dives
// onto another spot near it, and bursts; only the burst makes blood.
class eventBulletBazoka : public bossProjectile {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::ParticleEmitter> fxBoom;
    engine::Ref<engine::SphereCollider> spCollider;

    eventBulletBazoka() : bossProjectile(PoolObjectType::BulletBossBazoka) {}
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventBulletBazoka>& t);

private:
    void dive();
    void impact();
};
