#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleEmitter.h"

// A key on the track. Offered on even level numbers and multiples of 5,
// until it has been taken once on that level number; taking it adds a key
// to the profile and lights a slot of the HUD.
class eventKey : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> hightLight;     // the pickup burst
    engine::Ref<engine::ParticleEmitter> hightLightLoop; // the idle glow
    engine::Ref<engine::GameObject> parent;              // hidden when no key is offered

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Level number N (infoPlayer.level + 1) offers a key.
    static bool offeredOn(int levelNumber) { return levelNumber % 2 == 0 || levelNumber % 5 == 0; }
    // The store key that remembers the key of level N was taken.
    static std::string takenKey(int levelNumber);

    static void describe(engine::TypeBuilder<eventKey>& t);
};
