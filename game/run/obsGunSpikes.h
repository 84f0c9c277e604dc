#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The hub of a spike gun: its spikes subscribe, and the GunSpikes button
// starts them shooting. One per level.
class obsGunSpikes : public engine::Component {
public:
    static inline engine::InstanceSlot<obsGunSpikes> instance{engine::ClaimStep::WhenCreated};

    engine::Action<> actionObsGunSpikes;

    void awake() override { engine::claimInstance(instance, this); }

    static void describe(engine::TypeBuilder<obsGunSpikes>&) {}
};
