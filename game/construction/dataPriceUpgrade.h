#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Ref.h"
#include "game/construction/dataConstruction.h"

// The run scene's copy of the building prices, so the main panel can show
// that a building can be upgraded without the construction scene.
class dataPriceUpgrade : public engine::Component {
public:
    static inline engine::InstanceSlot<dataPriceUpgrade> instance{engine::ClaimStep::WhenCreated};

    std::vector<dataPriceConstruction> listDataPriceConstruction;
    int countItemBuildOneSpawn = 1; // build items a defeated boss grants
    // The main panel's construction badge.
    engine::Ref<engine::GameObject> iconNotiConstruction;

    void awake() override { engine::claimInstance(instance, this); }
    void start() override { updateIconNoti(); }
    void onDestroy() override;

    void updateIconNoti();
    int minUpgrade();

    static void describe(engine::TypeBuilder<dataPriceUpgrade>& t);
};
