#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A spiked bar that turns out to `rotateDoor` and back, pausing a second
// before each turn.
class obsSpikeSpin : public engine::Component {
public:
    engine::Vec3 rotateDoor{0.0f}; // local Euler degrees

    void start() override { out(); }
    void onDisable() override;

    static void describe(engine::TypeBuilder<obsSpikeSpin>& t);

private:
    void out();
    void back();
};
