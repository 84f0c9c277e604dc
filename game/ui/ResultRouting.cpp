/*
 * Picks where the player goes after a result and carries it out. chooseRoute depends only on its
 * arguments, while routeOnward gathers them from the shared game objects and then opens a panel or
 * loads the level.
 */
#include "game/ui/ResultRouting.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"

resultRoute chooseRoute(bool isGiftBox, int keys, int allKey) {
    // The gift box wins even when the keys are complete as well.
    if (isGiftBox) return resultRoute::GiftBox;
    if (keys == allKey) return resultRoute::GiftKey;
    return resultRoute::NextLevel;
}

void routeOnward(engine::World& world) {
    GameManager* run = GameManager::instancerManager.get();
    eventLoadLevel* loader = eventLoadLevel::instance.get();
    // Without a loader, -1 keeps a key count of zero or more from matching.
    const int allKey = loader ? loader->allKey : -1;
    eventPanelGame* panels = eventPanelGame::instance.get();
    switch (chooseRoute(run && run->isGiftBox, infoPlayer::key, allKey)) {
    case resultRoute::GiftBox:
        if (panels) panels->showHidePanel(panelType::PanelGiftBox);
        break;
    case resultRoute::GiftKey:
        if (panels) panels->showHidePanel(panelType::PanelGiftKey);
        break;
    case resultRoute::NextLevel:
        if (infoPlayer::level >= 2)
            world.system<engine::Services>().ads().showInterstitial();
        // Loading follows the interstitial request.
        if (loader) loader->loadLevel();
        break;
    }
}
