#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Two sliding doors that the MobileDoor button closes across the road
// ("closeMobileDoor" on both animators). One per level.
class obsMobileDoor : public engine::Component {
public:
    static inline engine::InstanceSlot<obsMobileDoor> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::Animator> aniDoorLeft;
    engine::Ref<engine::Animator> aniDoorRight;

    void awake() override { engine::claimInstance(instance, this); }

    void closeDoor();

    static void describe(engine::TypeBuilder<obsMobileDoor>& t);
};
