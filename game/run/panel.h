#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/run/panelType.h"

// One screen of the panel switcher. Rows may share a type: they show together.
struct panel {
    panelType type = panelType::PanelMain;
    engine::Ref<engine::GameObject> objPanel;

    static void describe(engine::TypeBuilder<panel>& t) {
        t.field("type", &panel::type).field("objPanel", &panel::objPanel);
    }
};
