/*
 * Registers the siege's enum, data struct and components with the engine, and adds a content rule
 * that compares the castle table with the number of normal levels. The rule searches a template's
 * node tree for the eventLoadLevel and infoEnemyCastle components, reads one field from each and
 * reports a table that is too short.
 */
#include "game/siege/SiegeModule.h"

#include <string>

#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"
#include "game/core/typeBoss.h"
#include "game/siege/castleManager.h"
#include "game/siege/dataEnemyCastle.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/siege/infoEnemyCastle.h"
#include "game/siege/moveBattle.h"
#include "game/siege/siegeBar.h"
#include "game/siege/startBattle.h"

namespace {

struct Found {
    const engine::ComponentDesc* component = nullptr;
    const engine::NodeDesc* node = nullptr;
};

// Searches a node before its children and stops at the first match, so a later duplicate is
// ignored. An `out` that is already filled ends the search at once, which lets the caller pass the
// same one for several roots.
void findComponent(const engine::NodeDesc& n, std::string_view type, Found& out) {
    if (out.component) return;
    for (const auto& c : n.components)
        if (c.type && c.type->name == type) {
            // Both pointers refer into the searched tree and are good only while it lives.
            out = {&c, &n};
            return;
        }
    for (const auto& ch : n.children) findComponent(ch, type, out);
}

const engine::FieldValue* fieldOf(const engine::ComponentDesc& c, std::string_view name) {
    for (const auto& f : c.fields)
        if (f.field && f.field->name == name) return &f;
    return nullptr;
}

// Every normal level template needs its castle row: a level beyond the table
// would fall back to the last row at run time.
void checkRowPerLevel(const engine::Template& t, engine::ContentProblems& out) {
    Found loader, table;
    for (const auto& root : t.roots()) {
        findComponent(root, "eventLoadLevel", loader);
        findComponent(root, "infoEnemyCastle", table);
    }
    // The comparison needs both components in one template; any other template passes.
    if (!loader.component || !table.component) return;
    const engine::FieldValue* allLevel = fieldOf(*loader.component, "allLevel");
    const engine::FieldValue* data = fieldOf(*table.component, "data");
    // A missing allLevel counts as 0 levels and passes, while missing data counts as 0 rows. With
    // allLevel 10, 8 rows are reported and 12 are accepted.
    const int64_t levels = allLevel ? allLevel->i : 0;
    const int64_t rows = data ? static_cast<int64_t>(data->items.size()) : 0;
    if (rows >= levels) return;
    // The component may come from a different file than the template; its path is given only when
    // the two match.
    const bool here = table.component->file && *table.component->file == t.file();
    out.push_back({t.file(), here ? table.component->path : "",
                   "infoEnemyCastle.data has " + std::to_string(rows) + " rows for " + std::to_string(levels) +
                       " normal level templates (eventLoadLevel.allLevel): every template needs its row"});
}

} // namespace

void SiegeModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("typeBoss", kTypeBossNames);
    r.addStruct<dataEnemyCastle>("dataEnemyCastle");
    r.add<infoEnemyCastle>("infoEnemyCastle");
    r.add<castleManager>("castleManager");
    r.add<moveBattle>("moveBattle");
    r.add<startBattle>("startBattle");
    r.add<eventBattleWithEnemyInCastle>("eventBattleWithEnemyInCastle");
    r.add<siegeBar>("siegeBar");
    engine::ContentValidator::instance().addTreeRule("siege: a castle row per normal level", checkRowPerLevel);
}
