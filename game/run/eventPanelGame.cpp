#include "game/run/eventPanelGame.h"

#include <string>

#include "game/core/infoPlayer.h"

engine::Ref<eventPanelGame> eventPanelGame::instance;

void eventPanelGame::describe(engine::TypeBuilder<eventPanelGame>& t) {
    t.field("listPanel", &eventPanelGame::listPanel)
        .field("btnStart", &eventPanelGame::btnStart)
        .field("txtCoint", &eventPanelGame::txtCoint)
        .field("txtItemBuild", &eventPanelGame::txtItemBuild);
    t.op("showHidePanel", static_cast<void (eventPanelGame::*)(int)>(&eventPanelGame::showHidePanel))
        .op("updateCointText", &eventPanelGame::updateCointText)
        .op("updateItemBuild", &eventPanelGame::updateItemBuild);
    t.rule([](const eventPanelGame& p, engine::RuleReport& r) {
        for (int k = 0; k < kPanelTypeCount; ++k) {
            bool found = false;
            for (const auto& row : p.listPanel) found = found || static_cast<int>(row.type) == k;
            if (!found)
                r.fail("listPanel", std::string("no row for ") + panelTypeName(static_cast<panelType>(k)) +
                                        ": showing it would hide every screen");
        }
    });
}

void eventPanelGame::awake() { instance = this; }

void eventPanelGame::start() {
    updateCointText();
    updateItemBuild();
}

void eventPanelGame::showHidePanel(panelType type) {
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
