#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// The smoke of a hazard smashed during a speed boost: back to its pool once
// its puff has faded, so every smash does not take a new one.
class eventSmoke : public engine::Component {
public:
    static constexpr double kShowSeconds = 1.0;

    void onEnable() override;
    void onDisable() override { cancelInvoke("coolSmoke"); }

    static void describe(engine::TypeBuilder<eventSmoke>&) {}
};
