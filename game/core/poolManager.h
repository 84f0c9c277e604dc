#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "game/core/poolInfo.h"
#include "game/core/singleTon.h"

// The run scene's stocks of shots, splashes and puffs, so a fight creates no
// scene objects once the stocks cover it. Reached as singleTon<poolManager>::Instance().
class poolManager : public singleTon<poolManager> {
public:
    static constexpr const char* kTypeName = "poolManager";

    std::vector<poolInfo> listOfPool;

    void onEnable() override;

    // An inactive object of that kind, at its last position: the caller
    // places and activates it. The stock is used last in, first out; an empty
    // stock makes a new copy. Null when the kind has no row.
    engine::GameObject* getPoolObject(PoolObjectType type);
    // Deactivates `ob` and stocks it (once, however often it comes back).
    void coolObject(engine::GameObject* ob, PoolObjectType type);

    void fillPool(poolInfo& info);
    // The first row of that kind, in list order; null when none.
    poolInfo* getPoolByType(PoolObjectType type);

    static void describe(engine::TypeBuilder<poolManager>& t);

private:
    engine::GameObject* makeCopy(poolInfo& info);
    // A missing row is the content author's to fix: said once per kind.
    void missingRow(PoolObjectType type);

    bool m_filled = false;
    unsigned m_reportedMissing = 0; // one bit per kind
};
