#pragma once
// The run scene's pool, built in code from the real templates: one row per
// kind asked for, each with its own container.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/content/Content.h"
#include "game/RunFixture.h"
#include "game/core/poolManager.h"

struct PoolRow {
    PoolObjectType type;
    int amount;
    const char* prefab;
};

inline poolManager* buildPool(engine::World& w, std::initializer_list<PoolRow> rows, const std::string& name = "pool") {
    w.system<engine::Content>().setContentDir(BR_CONTENT_DIR);
    auto* o = w.createObject(name);
    o->setActive(false);
    auto* pool = o->addComponent<poolManager>();
    for (const auto& r : rows) {
        auto* box = w.createObject(std::string(PoolObjectTypeName(r.type)), &o->transform());
        poolInfo row;
        row.type = r.type;
        row.amount = r.amount;
        row.prefab.name = r.prefab;
        row.contaier = box;
        pool->listOfPool.push_back(std::move(row));
    }
    o->setActive(true);
    return pool;
}
