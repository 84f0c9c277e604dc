#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Ref.h"

// The list of building cards in the upgrade pop-up, rebuilt from the profile
// at every opening so it never shows stale prices.
class eventLoadItemConstruction : public engine::Component {
public:
    static inline engine::InstanceSlot<eventLoadItemConstruction> instance{engine::ClaimStep::WhenCreated};

    engine::PrefabName prbItemConstruction;
    engine::Ref<engine::GameObject> parentItem;
    int levelConstructionNow = 0; // not used

    void awake() override { engine::claimInstance(instance, this); }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<eventLoadItemConstruction>& t) {
        t.field("prbItemConstruction", &eventLoadItemConstruction::prbItemConstruction)
            .field("parentItem", &eventLoadItemConstruction::parentItem);
    }
};
