#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A spike wall that shoots up out of the road and sinks again. An automatic
// wall cycles from the start; the others wait for the Spikes button, rise at
// once on it and cycle from then on.
class obsSpikeWall : public engine::Component {
public:
    bool isAuto = false;
    engine::Vec3 vectorUp{0.0f};   // local positions
    engine::Vec3 vectorDown{0.0f};

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // The button's call: up without the wait, then the usual cycle.
    void moveUpNow();

    static void describe(engine::TypeBuilder<obsSpikeWall>& t);

private:
    void up(float delay);
    void down();
};
