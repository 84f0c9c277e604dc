#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleEmitter.h"

// A gift box on the track. Offered on level numbers that are multiples of 4
// or of 5, until taken once on that level number; taking it sends the
// result panel on to the gift-box panel.
class giftBox : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> hightLight;
    engine::Ref<engine::ParticleEmitter> hightLightLoop;
    engine::Ref<engine::GameObject> parent;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static bool offeredOn(int levelNumber) { return levelNumber % 4 == 0 || levelNumber % 5 == 0; }
    static std::string takenKey(int levelNumber);

    static void describe(engine::TypeBuilder<giftBox>& t);
};
