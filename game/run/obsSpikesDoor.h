#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// A pair of spiked doors across the road that the Door button swings open
// (left to `rotateDoor`, right to its mirror), once. One per level.
class obsSpikesDoor : public engine::Component {
public:
    static inline engine::InstanceSlot<obsSpikesDoor> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::GameObject> doorLeft;
    engine::Ref<engine::GameObject> doorRight;
    engine::Vec3 rotateDoor{0.0f}; // local Euler degrees of the open left door

    void awake() override { engine::claimInstance(instance, this); }

    void openDoor();

    static void describe(engine::TypeBuilder<obsSpikesDoor>& t);
};
