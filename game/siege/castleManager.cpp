#include "game/siege/castleManager.h"

engine::Ref<castleManager> castleManager::instance;

void castleManager::describe(engine::TypeBuilder<castleManager>& t) {
    t.field("allyAnchor", &castleManager::allyAnchor)
        .field("enemyAnchor", &castleManager::enemyAnchor)
        .field("posSpawn", &castleManager::posSpawn)
        .field("posStartBattle", &castleManager::posStartBattle)
        .field("gate", &castleManager::gate)
        .field("distanceX", &castleManager::distanceX)
        .field("distanceZ", &castleManager::distanceZ);
}
