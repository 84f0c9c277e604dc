#include "game/combat/CombatModule.h"

#include "game/combat/playerManager.h"

void CombatModule::registerComponents(engine::ComponentRegistry& r) {
    r.add<playerManager>("playerManager");
}

void CombatModule::resetStatics() {}
