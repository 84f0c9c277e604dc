#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Build-item icons (this object's children) that burst from a world point
// and shrink on their way to the build-item counter.
class runAniIconBuild : public engine::Component {
public:
    static inline engine::InstanceSlot<runAniIconBuild> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::GameObject> pos; // not used by the flight
    engine::Ref<engine::GameObject> posEnd;

    void start() override { engine::claimInstance(instance, this); }

    void runAni(engine::Vec3 posFirst);

    static void describe(engine::TypeBuilder<runAniIconBuild>& t);
};
