#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/core/typeBoss.h"
#include "game/siege/dataEnemyCastle.h"

// The castle table of every normal level, one for the whole game scene:
// row levelLoad - 1 says who guards the castle of normal template levelLoad,
// and the templates say what to spawn for each kind.
class infoEnemyCastle : public engine::Component {
public:
    static inline engine::InstanceSlot<infoEnemyCastle> instance{engine::ClaimStep::WhenCreated};

    std::vector<dataEnemyCastle> data;
    engine::PrefabName prbEnemyCastle;
    engine::PrefabName prbBossBazoka;
    engine::PrefabName prbBossGatling;
    engine::PrefabName prbBossBoom;
    engine::PrefabName prbBossWitch;
    engine::PrefabName prbBossArcher;

    void awake() override;

    // The row of normal template `levelLoad` (1-based). A number beyond the
    // table takes the last row and logs it; a number below 1
    // takes the first. Null only when the table is empty.
    const dataEnemyCastle* rowFor(int levelLoad) const;
    // The row of the template now built (eventLoadLevel::levelLoad).
    const dataEnemyCastle* currentRow() const;
    // The template of a kind.
    const engine::PrefabName& templateOf(typeBoss kind) const;

    static void describe(engine::TypeBuilder<infoEnemyCastle>& t);
};
