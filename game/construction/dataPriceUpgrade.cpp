/*
 * Declares the checks on the building price rows and shows a badge when the player holds enough
 * build items for the cheapest next step. updateIconNoti asks minUpgrade, which combines these
 * rows with the levels and flags in the profile, and passes the result to canAffordAStep. After
 * start nothing here refreshes the badge by itself, so code that changes the items or a building
 * has to call updateIconNoti again.
 */
#include "game/construction/dataPriceUpgrade.h"

#include "engine/content/KindRules.h"

#include "game/construction/constructionProfile.h"
#include "game/core/infoPlayer.h"
#include "game/meta/eventUpgrade.h"

void dataPriceUpgrade::describe(engine::TypeBuilder<dataPriceUpgrade>& t) {
    t.field("listDataPriceConstruction", &dataPriceUpgrade::listDataPriceConstruction)
        .field("countItemBuildOneSpawn", &dataPriceUpgrade::countItemBuildOneSpawn)
        .field("iconNotiConstruction", &dataPriceUpgrade::iconNotiConstruction);
    t.rule([](const dataPriceUpgrade& d, engine::RuleReport& r) {
        // Counts rows per building. Testing for exactly 2 reports a repeated building once, at its
        // second row, even if a third follows; the range test on k keeps an unknown type from
        // indexing outside the array.
        int seen[kTypeConstructionCount] = {};
        for (size_t i = 0; i < d.listDataPriceConstruction.size(); ++i) {
            const auto& row = d.listDataPriceConstruction[i];
            const int k = static_cast<int>(row.type);
            if (k >= 0 && k < kTypeConstructionCount && ++seen[k] == 2)
                r.fail("listDataPriceConstruction/" + std::to_string(i) + "/type",
                       "a second row for " + std::string(typeConstructionName(row.type)));
            if (row.itemUpgrade.size() < 2)
                r.fail("listDataPriceConstruction/" + std::to_string(i) + "/itemUpgrade",
                       "needs the build price and at least one upgrade price");
        }
        engine::requireRowPerKind(r, "listDataPriceConstruction", d.listDataPriceConstruction, kTypeConstructionNames,
                                  [](const auto& row) { return row.type; });
        if (d.countItemBuildOneSpawn < 0) r.fail("countItemBuildOneSpawn", "must not be negative");
    });
}

void dataPriceUpgrade::onDestroy() {
    // A second copy being destroyed must not empty a slot that another copy holds.
    if (instance.get() == this) instance = nullptr;
}

int dataPriceUpgrade::minUpgrade() { return constructionProfile::cheapestNextStep(listDataPriceConstruction); }

void dataPriceUpgrade::updateIconNoti() {
    // The badge is the upgrade panel's, when the scene gives this copy none of its own.
    engine::GameObject* icon = iconNotiConstruction.get();
    if (!icon)
        if (eventUpgrade* panel = eventUpgrade::instance.get()) icon = panel->iconNotiConstruction.get();
    // With every building at its top minUpgrade gives -1, which hides the badge however many items
    // there are.
    if (icon) icon->setActive(constructionProfile::canAffordAStep(minUpgrade(), infoPlayer::countItemBuild));
}
