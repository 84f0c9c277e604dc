#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/PoolObjectType.h"

// One stock of the pool: `amount` copies of `prefab` made under `contaier`
// at start; `pool` holds the inactive ones ready to be handed out.
struct poolInfo {
    PoolObjectType type = PoolObjectType::BulletPlayer;
    int amount = 0;
    engine::PrefabName prefab;
    engine::Ref<engine::GameObject> contaier;
    std::vector<engine::Ref<engine::GameObject>> pool;

    static void describe(engine::TypeBuilder<poolInfo>& t) {
        t.field("type", &poolInfo::type)
            .field("amount", &poolInfo::amount)
            .field("prefab", &poolInfo::prefab)
            .field("contaier", &poolInfo::contaier);
    }
};
