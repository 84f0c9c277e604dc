/*
 * Fills the pop-up with a card for each building row when it is enabled and empties it when it is
 * disabled. onEnable creates the cards under parentItem, tells each which building it stands for
 * and lets it fill itself in. onDisable destroys every child of parentItem, so nothing permanent
 * can be kept there. Without a buildManager or a parent no cards are made.
 */
#include "game/construction/eventLoadItemConstruction.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/construction/buildManager.h"
#include "game/construction/itemUpgradeConstruction.h"

void eventLoadItemConstruction::onEnable() {
    buildManager* m = buildManager::instance.get();
    engine::GameObject* parent = parentItem.get();
    if (!m || !parent) return;
    auto& content = world().system<engine::Content>();
    // A copy of the list: a card's set-up must not see rows move under it.
    const std::vector<dataConstruction> rows = m->listDataConstruction;
    for (const dataConstruction& row : rows) {
        engine::GameObject* card = content.instantiate(prbItemConstruction, &parent->transform());
        if (!card) {
            engine::Log::error("eventLoadItemConstruction: the card template \"" + prbItemConstruction.name +
                               "\" could not be built");
            return;
        }
        auto* item = card->getComponent<itemUpgradeConstruction>();
        const dataConstruction* d = m->getDataConstruction(row.type);
        if (!item || !d) continue;
        // Named by building, so scripts and logs can tell the cards apart.
        card->setName("Card" + std::string(typeConstructionName(d->type)));
        // setInfoItem finds its row by typeConstructionItem and limits the steps by maxLevel, so
        // both must be set before the call.
        item->typeConstructionItem = d->type;
        item->maxLevel = d->maxLevel;
        item->setInfoItem();
    }
}

void eventLoadItemConstruction::onDisable() {
    // Counting upwards reaches every card only as long as destroy() leaves the child list
    // unchanged during the loop.
    if (engine::GameObject* parent = parentItem.get())
        for (size_t i = 0; i < parent->transform().childCount(); ++i)
            world().destroy(&parent->transform().child(i)->gameObject());
}

void eventLoadItemConstruction::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}
