/*
 * Sets the bonus count from infoPower on enable; without infoPower it keeps its value.
 */
#include "game/run/GameBonusManager.h"

#include "game/core/infoPower.h"

int GameBonusManager::allCointGet = 0;

void GameBonusManager::onEnable() {
    if (infoPower* power = infoPower::instance.get()) allCointGet = power->cointGameBonus;
}
