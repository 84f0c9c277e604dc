/*
 * Switches between the run scene's screens and writes the coin and build-item counts into their
 * texts. The object claims the instance slot and subscribes to the wallet's counters in awake(),
 * fills both texts in start(), and from then on a counter change refreshes the coin text. The
 * build-item text has no such subscription here, so code that changes that count must call
 * updateItemBuild().
 */
#include "game/run/eventPanelGame.h"

#include <string>

#include "engine/content/KindRules.h"
#include "engine/core/SingleInstance.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"

void eventPanelGame::describe(engine::TypeBuilder<eventPanelGame>& t) {
    t.field("listPanel", &eventPanelGame::listPanel)
        .field("btnStart", &eventPanelGame::btnStart)
        .field("txtCoint", &eventPanelGame::txtCoint)
        .field("txtItemBuild", &eventPanelGame::txtItemBuild);
    // The cast picks the int overload; without it the name is ambiguous between the int and
    // panelType forms.
    t.op("showHidePanel", static_cast<void (eventPanelGame::*)(int)>(&eventPanelGame::showHidePanel))
        .op("updateCointText", &eventPanelGame::updateCointText)
        .op("updateItemBuild", &eventPanelGame::updateItemBuild);
    t.rule([](const eventPanelGame& p, engine::RuleReport& r) {
        engine::requireRowPerKind(r, "listPanel", p.listPanel, kPanelTypeNames, [](const panel& row) { return row.type; },
                                  "showing it would hide every screen");
    });
}

void eventPanelGame::awake() {
    engine::claimInstance(instance, this);
    // The holder is the counter on screen.
    engine::listenAsHolder(wallet::counters, instance, this, [](eventPanelGame& p) { p.updateCointText(); });
}

// Ends the subscription made in awake(), so the wallet's list keeps no callback for a destroyed
// panel switcher.
void eventPanelGame::onDestroy() { wallet::counters.removeOwner(this); }

void eventPanelGame::start() {
    updateCointText();
    updateItemBuild();
}

void eventPanelGame::showHidePanel(panelType type) {
    // Each row is visited, with no early exit, because several rows may share a type and all of
    // them must show.
    for (auto& row : listPanel)
        if (auto* o = row.objPanel.get()) o->setActive(row.type == type);
}

bool eventPanelGame::isShown(panelType type) const {
    for (const auto& row : listPanel)
        if (row.type == type)
            if (auto* o = row.objPanel.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void eventPanelGame::updateCointText() {
    if (auto* t = txtCoint.get()) t->text = std::to_string(infoPlayer::cointPlayer);
}

void eventPanelGame::updateItemBuild() {
    if (auto* t = txtItemBuild.get()) t->text = std::to_string(infoPlayer::countItemBuild);
}
