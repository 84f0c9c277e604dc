#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A blood splash: shown where a shot hit, back to its pool 0.15 s later.
class eventBlood : public engine::Component {
public:
    static constexpr double kShowSeconds = 0.15;

    void onEnable() override;
    // A splash given back early leaves no give-back pending for its next use.
    void onDisable() override { cancelInvoke("coolBlood"); }

    static void describe(engine::TypeBuilder<eventBlood>&) {}
};
