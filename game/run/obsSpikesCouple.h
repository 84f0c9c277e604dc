#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The hub of the button-driven spike walls: each such wall subscribes, and
// the Spikes button raises them all at once. One per level.
class obsSpikesCouple : public engine::Component {
public:
    static inline engine::InstanceSlot<obsSpikesCouple> instance{engine::ClaimStep::WhenCreated};

    engine::Action<> actionAniSpikes;

    void awake() override { engine::claimInstance(instance, this); }

    static void describe(engine::TypeBuilder<obsSpikesCouple>&) {}
};
