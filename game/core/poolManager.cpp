/*
 * Hands out ready-made game objects by kind and takes them back, so a fight can reuse copies. The
 * first enable fills each row's stock; getPoolObject then removes an object from its stock, and
 * coolObject deactivates it and puts it back. An object in use is in no list, so its user must
 * return it with the kind it was taken as, or it lands in another kind's stock.
 */
#include "game/core/poolManager.h"

#include <algorithm>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/KindRules.h"
#include "engine/core/Log.h"

void poolManager::describe(engine::TypeBuilder<poolManager>& t) {
    describeBase(t);
    t.field("listOfPool", &poolManager::listOfPool);
    t.rule([](const poolManager& p, engine::RuleReport& r) {
        engine::requireRowPerKind(r, "listOfPool", p.listOfPool, kPoolObjectTypeNames,
                                  [](const poolInfo& row) { return row.type; }, "a fight would find nothing to take");
        for (size_t i = 0; i < p.listOfPool.size(); ++i)
            if (p.listOfPool[i].prefab.empty())
                r.fail("listOfPool/" + std::to_string(i) + "/prefab", "a pooled kind needs a template to copy");
    });
}

void poolManager::onEnable() {
    // A duplicate is on its way out; the stocks are filled once.
    if (!isInstance() || m_filled) return;
    // Enabling again must not add a second set of copies.
    m_filled = true;
    for (auto& row : listOfPool) fillPool(row);
}

void poolManager::fillPool(poolInfo& info) {
    info.pool.reserve(static_cast<size_t>(std::max(info.amount, 0)) * 2);
    for (int i = 0; i < info.amount; ++i) {
        engine::GameObject* copy = makeCopy(info);
        // One failed copy ends the filling of this row; the copies already made stay usable.
        if (!copy) return;
        info.pool.push_back(copy);
    }
}

engine::GameObject* poolManager::makeCopy(poolInfo& info) {
    engine::GameObject* parent = info.contaier.get();
    engine::GameObject* copy =
        world().system<engine::Content>().instantiate(info.prefab, parent ? &parent->transform() : &transform());
    // The templates are stored inactive, so a flight starts only when its launcher shows it.
    return copy;
}

poolInfo* poolManager::getPoolByType(PoolObjectType type) {
    for (auto& row : listOfPool)
        if (row.type == type) return &row;
    return nullptr;
}

void poolManager::missingRow(PoolObjectType type) {
    // The mask keeps the shift below 32. Each bit silences repeats, so a missing kind asked for
    // constantly is logged once.
    const unsigned bit = 1u << (static_cast<unsigned>(type) & 31u);
    if (m_reportedMissing & bit) return;
    m_reportedMissing |= bit;
    engine::Log::warning(std::string("poolManager: no row for pooled kind ") + PoolObjectTypeName(type) + " (" +
                         std::to_string(static_cast<int>(type)) + ")");
}

// The object returned last goes out first. It comes out inactive and the caller must activate it;
// the result can be null.
engine::GameObject* poolManager::getPoolObject(PoolObjectType type) {
    poolInfo* row = getPoolByType(type);
    if (!row) {
        missingRow(type);
        return nullptr;
    }
    // Skip what died with its container (a level's objects parked there).
    while (!row->pool.empty()) {
        engine::GameObject* ob = row->pool.back().get();
        row->pool.pop_back();
        if (ob && !ob->isPendingDestroy()) return ob;
    }
    // An empty stock grows by one copy, which joins the pool when it is returned, so amount is no
    // upper limit.
    return makeCopy(*row);
}

void poolManager::coolObject(engine::GameObject* ob, PoolObjectType type) {
    if (!ob) return;
    ob->setActive(false);
    poolInfo* row = getPoolByType(type);
    if (!row) {
        missingRow(type);
        return;
    }
    // Returning an object twice must not store it twice, or two later callers would be handed the
    // same one.
    const bool stocked =
        std::any_of(row->pool.begin(), row->pool.end(), [ob](const auto& r) { return r.get() == ob; });
    if (!stocked) row->pool.push_back(ob);
}
