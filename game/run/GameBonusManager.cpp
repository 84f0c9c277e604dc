/*
 * Loads the bonus level's starting coins from infoPower; without one the old count stays.
 */
#include "game/run/GameBonusManager.h"

#include "game/core/infoPower.h"

void GameBonusManager::onEnable() {
    if (infoPower* power = infoPower::instance.get()) allCointGet = power->cointGameBonus;
}
