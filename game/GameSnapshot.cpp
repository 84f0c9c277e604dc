#include "game/GameSnapshot.h"

#include "game/run/GameManager.h"
#include "game/run/eventPanelGame.h"

std::vector<std::string> shownPanelNames() {
    std::vector<std::string> out;
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels) return out;
    for (int k = 0; k < kPanelTypeCount; ++k)
        if (panels->isShown(static_cast<panelType>(k))) out.emplace_back(panelTypeName(static_cast<panelType>(k)));
    return out;
}

int crowdSize() {
    GameManager* run = GameManager::instancerManager.get();
    if (!run || !run->parentAllPlayer) return -1;
    return run->crowdCount();
}
