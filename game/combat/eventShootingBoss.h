#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/particles/ParticleEmitter.h"

// A boss's launcher. Its attack clip calls one launch operation per shot;
// each takes its kind's projectile from the pool and sends it off, and does
// nothing while the crowd is empty.
class eventShootingBoss : public engine::Component {
public:
    static inline engine::InstanceSlot<eventShootingBoss> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::GameObject> posFirstBullet;  // muzzle, or the Boom boss's bomb in one hand
    engine::Ref<engine::GameObject> posFirstBullet1; // the Boom boss's bomb in the other hand
    engine::Ref<engine::ParticleEmitter> fxShootWitch;

    void start() override;

    void shootingBazoka();
    void shootingBoss();
    // hand 1 throws the bomb at posFirstBullet1, hand 2 the one at posFirstBullet.
    void shootingBossBoom(int hand);
    void eventShootingWitch();
    void eventShootingArcher();

    static void describe(engine::TypeBuilder<eventShootingBoss>& t);
};
