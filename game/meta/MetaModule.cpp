/*
 * Registers the meta folder's enumeration, row structs and components, and adds a content rule for
 * the key chests. The rule walks a template's whole node tree, gathers the chest rows and the key
 * count from two different components, and reports a problem when the rows cannot cover a visit.
 */
#include "game/meta/MetaModule.h"

#include <string>

#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"

#include "game/meta/dailyNextGift.h"
#include "game/meta/elementItem.h"
#include "game/meta/eventDaily.h"
#include "game/meta/eventGiftKey.h"
#include "game/meta/eventPanelGiftBox.h"
#include "game/meta/eventRate.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/eventShopManager.h"
#include "game/meta/eventSpin.h"
#include "game/meta/eventUpgrade.h"
#include "game/meta/menuProduct.h"
#include "game/meta/menuProductShop.h"
#include "game/meta/pageViewShop.h"
#include "game/meta/panelRate.h"
#include "game/meta/typeShop.h"

namespace {

// The key chests' coin rows must outnumber the coin chests one visit can
// open: allKey in the first round and allKey - 1 beside the hat in the second.
struct ChestRows {
    const engine::FieldValue* rows = nullptr;
    std::string rowsPath;
    // Stays at -1 until an allKey field is met, which makes checkChestRows skip the tree.
    int allKey = -1;
};

// Depth first over the node and its children, filling one shared result; a later match replaces an
// earlier one.
void findChestRows(const engine::NodeDesc& n, ChestRows& found) {
    for (const auto& c : n.components) {
        if (!c.type) continue;
        for (const auto& f : c.fields) {
            if (!f.field) continue;
            if (c.type->name == "eventGiftKey" && f.field->name == "listDataGiftKey") {
                found.rows = &f;
                // The field's own path is used when it carries a file and a path, so the problem
                // points at the place that set the rows; otherwise the component's path stands in.
                found.rowsPath = f.file && !f.path.empty() ? f.path : c.path;
            }
            if (c.type->name == "eventLoadLevel" && f.field->name == "allKey") found.allKey = static_cast<int>(f.i);
        }
    }
    for (const auto& ch : n.children) findChestRows(ch, found);
}

void checkChestRows(const engine::Template& t, engine::ContentProblems& out) {
    ChestRows found;
    for (const auto& root : t.roots()) findChestRows(root, found);
    // A tree that lacks either half, or has no keys, gives nothing to compare.
    if (!found.rows || found.allKey < 1) return;
    const int coinRows = static_cast<int>(found.rows->items.size()) - 1;
    const int opened = 2 * found.allKey - 1;
    // Equality fails too, as one coin row must be left over: 3 keys open up to 2 × 3 - 1 = 5
    // chests, so 6 coin rows are needed, 7 rows with the last.
    if (coinRows <= opened)
        out.push_back({found.rows->file ? *found.rows->file : t.file(), found.rowsPath,
                       "the key chests have " + std::to_string(coinRows) + " coin rows (all rows but the last); a visit with " +
                           std::to_string(found.allKey) + " keys opens up to " + std::to_string(opened) +
                           " coin chests, so it needs at least " + std::to_string(opened + 1)});
}

} // namespace

void MetaModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("typeShop", kTypeShopNames);
    r.addStruct<menuProduct>("menuProduct");
    r.addStruct<elementItem>("elementItem");
    r.add<menuProductShop>("menuProductShop");
    r.add<eventShopManager>("eventShopManager");
    r.add<eventItemShop>("eventItemShop");
    r.add<pageViewShop>("pageViewShop");
    r.add<eventUpgrade>("eventUpgrade");
    r.add<eventRate>("eventRate");
    r.addStruct<giftDaily>("giftDaily");
    r.addStruct<eventItemDayDaily>("eventItemDayDaily");
    r.add<eventDaily>("eventDaily");
    r.add<dailyNextGift>("dailyNextGift");
    r.addStruct<dataGiftBox>("dataGiftBox");
    r.add<eventPanelGiftBox>("eventPanelGiftBox");
    r.addStruct<dataSpin>("dataSpin");
    r.add<eventSpin>("eventSpin");
    r.addStruct<dataGiftKey>("dataGiftKey");
    r.add<itemBoxGiftKey>("itemBoxGiftKey");
    r.add<eventGiftKey>("eventGiftKey");
    engine::ContentValidator::instance().addTreeRule("meta: enough coin rows for a visit of the key chests", checkChestRows);
    r.add<panelRate>("panelRate");
}
