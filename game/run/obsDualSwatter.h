#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// A two-armed swatter that the Flap button fires once ("flap"). One per level.
class obsDualSwatter : public engine::Component {
public:
    static inline engine::InstanceSlot<obsDualSwatter> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::Animator> ani;

    void awake() override { engine::claimInstance(instance, this); }

    static void describe(engine::TypeBuilder<obsDualSwatter>& t) { t.field("ani", &obsDualSwatter::ani); }
};
