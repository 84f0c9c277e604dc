#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/BoxCollider.h"

// The gold chest at the end of a bonus level. The crowd's first shot at it
// starts the burst 2 s later: coins fly to the counter, the crowd dances and
// the win panel follows.
class eventHomVang : public engine::Component {
public:
    static inline engine::InstanceSlot<eventHomVang> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::ParticleEmitter> particleBoom;
    engine::Ref<engine::GameObject> posFirstCoint;  // where the flying coins start
    engine::Ref<engine::GameObject> posStartBattle; // where the track ends and the HUD's bar is full
    engine::Ref<engine::GameObject> allyAnchor;     // the crowd's battle line
    engine::Ref<engine::BoxCollider> box;           // the hit box, off after the first shot
    engine::Ref<engine::GameObject> hom;            // the chest's model

    void start() override { engine::claimInstance(instance, this); }
    void onTriggerEnter(engine::Collider& other) override;

    void eventExplosive();
    engine::Routine waitDance();

    static void describe(engine::TypeBuilder<eventHomVang>& t);

private:
    bool m_hit = false; // two shots in one physics step schedule one burst
};
