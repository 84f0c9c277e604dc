#include "game/siege/SiegeModule.h"

#include "game/siege/castleManager.h"
#include "game/siege/dataEnemyCastle.h"
#include "game/siege/infoEnemyCastle.h"
#include "game/siege/moveBattle.h"
#include "game/siege/typeBoss.h"

void SiegeModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("typeBoss", kTypeBossNames);
    r.addStruct<dataEnemyCastle>("dataEnemyCastle");
    r.add<infoEnemyCastle>("infoEnemyCastle");
    r.add<castleManager>("castleManager");
    r.add<moveBattle>("moveBattle");
}

void SiegeModule::resetStatics() {
    castleManager::instance = nullptr;
    infoEnemyCastle::instance = nullptr;
    moveBattle::instance = nullptr;
}
