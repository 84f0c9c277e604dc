#pragma once
#include "engine/content/TypeInfo.h"
#include "game/core/typeBoss.h"

// One normal level's castle: how many to spawn and of which kind.
struct dataEnemyCastle {
    int countEnemy = 0;
    typeBoss boss = typeBoss::Enemy;

    static void describe(engine::TypeBuilder<dataEnemyCastle>& t) {
        t.field("countEnemy", &dataEnemyCastle::countEnemy).field("boss", &dataEnemyCastle::boss);
    }
};
