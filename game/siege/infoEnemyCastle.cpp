/*
 * Answers two separate questions for the code that fills a castle: which table row belongs to a
 * level template, and which prefab to spawn for a kind of opponent. Both lookups fall back to
 * something usable instead of failing, so a level with a missing row still gets a castle. The
 * content rules registered here report the gaps that those fallbacks would cover up during play.
 */
#include "game/siege/infoEnemyCastle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "game/run/eventLoadLevel.h"

void infoEnemyCastle::describe(engine::TypeBuilder<infoEnemyCastle>& t) {
    t.field("data", &infoEnemyCastle::data)
        .field("prbEnemyCastle", &infoEnemyCastle::prbEnemyCastle)
        .field("prbBossBazoka", &infoEnemyCastle::prbBossBazoka)
        .field("prbBossGatling", &infoEnemyCastle::prbBossGatling)
        .field("prbBossBoom", &infoEnemyCastle::prbBossBoom)
        .field("prbBossWitch", &infoEnemyCastle::prbBossWitch)
        .field("prbBossArcher", &infoEnemyCastle::prbBossArcher);
    t.rule([](const infoEnemyCastle& c, engine::RuleReport& r) {
        if (c.data.empty()) r.fail("data", "needs a row for every normal level template, has none");
        // The reported path uses the zero-based index: a fault at data/4/countEnemy concerns level
        // template 5.
        for (size_t i = 0; i < c.data.size(); ++i)
            if (c.data[i].countEnemy <= 0)
                r.fail("data/" + std::to_string(i) + "/countEnemy",
                       "must be at least 1 (a castle with nobody in it is won before the battle), got " +
                           std::to_string(c.data[i].countEnemy));
        const std::pair<const engine::PrefabName*, const char*> templates[] = {
            {&c.prbEnemyCastle, "prbEnemyCastle"}, {&c.prbBossBazoka, "prbBossBazoka"},
            {&c.prbBossGatling, "prbBossGatling"}, {&c.prbBossBoom, "prbBossBoom"},
            {&c.prbBossWitch, "prbBossWitch"},     {&c.prbBossArcher, "prbBossArcher"},
        };
        for (const auto& [prefab, name] : templates)
            if (prefab->empty()) r.fail(name, "needs a template");
    });
}

void infoEnemyCastle::awake() { engine::claimInstance(instance, this); }

// The result points into `data`, so it must not be kept across a change to that vector.
const dataEnemyCastle* infoEnemyCastle::rowFor(int levelLoad) const {
    if (data.empty()) {
        engine::Log::error("infoEnemyCastle: no rows; the castle of template " + std::to_string(levelLoad) +
                           " stays empty");
        return nullptr;
    }
    if (levelLoad < 1) return &data.front();
    // The cast is sound only because numbers below 1 have already returned. With 20 rows, template
    // 23 logs a warning and takes index 19.
    if (static_cast<size_t>(levelLoad) > data.size()) {
        engine::Log::warning("infoEnemyCastle: no row for template " + std::to_string(levelLoad) + ", using row " +
                             std::to_string(data.size()));
        return &data.back();
    }
    return &data[static_cast<size_t>(levelLoad - 1)];
}

const dataEnemyCastle* infoEnemyCastle::currentRow() const { return rowFor(eventLoadLevel::levelLoad); }

const engine::PrefabName& infoEnemyCastle::templateOf(typeBoss kind) const {
    switch (kind) {
    case typeBoss::Bazoka: return prbBossBazoka;
    case typeBoss::Gatling: return prbBossGatling;
    case typeBoss::Boom: return prbBossBoom;
    case typeBoss::Witch: return prbBossWitch;
    case typeBoss::Archer: return prbBossArcher;
    // Leaves the switch so that ordinary defenders and a value outside the enum share the return
    // below.
    case typeBoss::Enemy: break;
    }
    return prbEnemyCastle;
}
