#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Coins made from a template and reused as a ring of 30: ten per call burst
// from a point and fly to EndCoinPos.
class PoolUIManager : public engine::Component {
public:
    static constexpr int kRing = 30;
    static constexpr int kPerCall = 10;

    static inline engine::InstanceSlot<PoolUIManager> Instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::GameObject> EndCoinPos;
    engine::Ref<engine::GameObject> ParentUI;
    engine::Ref<engine::GameObject> UiCoin;
    std::vector<engine::Ref<engine::GameObject>> listUiCoin;
    int indexcoin = 0;

    void awake() override { engine::claimInstance(Instance, this); }

    void AnimCoinUI(engine::Ref<engine::GameObject> Pos);

    static void describe(engine::TypeBuilder<PoolUIManager>& t);

private:
    void flyHome(engine::GameObject& coin, float outMin, float outMax, float homeMin, float homeMax);
};
