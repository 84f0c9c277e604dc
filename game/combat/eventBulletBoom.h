#pragma once
#include "engine/core/Ref.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/combat/bossProjectile.h"

// The Boom boss's bomb: lobbed at a random crowd member; bursts on arrival
// or on the first crowd member it touches on the way.
class eventBulletBoom : public bossProjectile {
public:
    engine::Ref<engine::ParticleEmitter> fxBoom;

    eventBulletBoom() : bossProjectile(PoolObjectType::BulletBoom) {}
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventBulletBoom>& t);

private:
    void explode();
    bool m_exploded = false;
};
