#include "game/siege/SiegeModule.h"

#include "game/siege/castleManager.h"
#include "game/siege/moveBattle.h"
#include "game/siege/typeBoss.h"

void SiegeModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum<typeBoss>("typeBoss", {{"Enemy", 0}, {"Bazoka", 1}, {"Gatling", 2}, {"Boom", 3}, {"Witch", 4}, {"Archer", 5}});
    r.add<castleManager>("castleManager");
    r.add<moveBattle>("moveBattle");
}

void SiegeModule::resetStatics() {}
