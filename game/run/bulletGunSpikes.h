#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// One spike of a spike gun: on the GunSpikes button it shoots out to
// `vectorMove`, snaps back to where it rested, and shoots again every 2.2 s.
class bulletGunSpikes : public engine::Component {
public:
    engine::Vec3 vectorMove{0.0f}; // local position of the shot
    engine::Vec3 posFirst{0.0f};   // local rest position, recorded at start

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // The button's call: the first shot at once.
    void shootingNow();

    static void describe(engine::TypeBuilder<bulletGunSpikes>& t);

private:
    void shoot(float delay);
    void resetSpike();
};
