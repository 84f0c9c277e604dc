#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Stays active while the rating prompt comes and goes, so the win panel's
// resumed steps can run on it.
class panelRate : public engine::Component {
public:
    static inline engine::InstanceSlot<panelRate> instance{engine::ClaimStep::WhenFirstEnabled};

    void start() override { engine::claimInstance(instance, this); }

    // Brings in the next button, or the progress-gift pop-up when a gift was
    // just completed (its close then brings in the next button).
    void showGift();

    static void describe(engine::TypeBuilder<panelRate>& t);
};
