#pragma once
#include <functional>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/particles/ParticleEmitter.h"

// The build effect at a building just bought: a puff of smoke with the build
// icon, and a second later the new picture, a second puff and the finishing
// sound. The only place a purchased level's picture first shows.
class hightLightBuild : public engine::Component {
public:
    static inline engine::InstanceSlot<hightLightBuild> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::ParticleEmitter> particleSystemSmoke1;
    engine::Ref<engine::ParticleEmitter> particleSystemSmoke2;
    engine::Ref<engine::GameObject> parentIconBuild;

    void start() override;
    void onDestroy() override;

    // `built` shows the new picture a second later; `finished` follows the second puff.
    void runHightLightBuild1(engine::Vec3 posBuild, std::function<void()> built, std::function<void()> finished);
    engine::Routine runHightLightBuild2(std::function<void()> built, std::function<void()> finished);

    static void describe(engine::TypeBuilder<hightLightBuild>& t) {
        t.field("particleSystemSmoke1", &hightLightBuild::particleSystemSmoke1)
            .field("particleSystemSmoke2", &hightLightBuild::particleSystemSmoke2)
            .field("parentIconBuild", &hightLightBuild::parentIconBuild);
    }
};
