/*
 * Decides and follows the way on from a closing screen. routeOnward reads the run's state,
 * chooseRoute turns it into a route through that screen's table row, and the switch then opens a
 * panel or loads the next level. chooseRoute and asksInterstitial work on their arguments and the
 * constant table alone.
 */
#include "game/ui/ResultRouting.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"

const routeRow& routeOf(routeFrom from) {
    for (const auto& row : kRouteRows)
        if (row.from == from) return row;
    // A value without a row of its own falls back to the first one, Result.
    return kRouteRows[0];
}

resultRoute chooseRoute(routeFrom from, bool isGiftBox, int keys, int allKey) {
    const routeRow& row = routeOf(from);
    // The gift box goes before the key chests. From Result with both earned the route is GiftBox;
    // that screen's row has toGiftBox false, so the same keys then give GiftKey, whose row leads
    // to NextLevel.
    if (row.toGiftBox && isGiftBox) return resultRoute::GiftBox;
    if (row.toGiftKey && keys == allKey) return resultRoute::GiftKey;
    return resultRoute::NextLevel;
}

bool asksInterstitial(routeFrom from, int level) { return level >= routeOf(from).interstitialFromLevel; }

void routeOnward(engine::World& world, routeFrom from) {
    GameManager* run = GameManager::instancerManager.get();
    eventLoadLevel* loader = eventLoadLevel::instance.get();
    // Without a loader no key count is complete.
    const int allKey = loader ? loader->allKey : -1;
    eventPanelGame* panels = eventPanelGame::instance.get();
    switch (chooseRoute(from, run && run->isGiftBox, infoPlayer::key, allKey)) {
    case resultRoute::GiftBox:
        if (panels) panels->showHidePanel(panelType::PanelGiftBox);
        break;
    case resultRoute::GiftKey:
        if (panels) panels->showHidePanel(panelType::PanelGiftKey);
        break;
    case resultRoute::NextLevel:
        if (asksInterstitial(from, infoPlayer::level)) world.system<engine::Services>().ads().showInterstitial();
        if (loader) loader->loadLevel();
        break;
    }
}
