/*
 * Registers the core enums, structs and components with a component registry under their content
 * names. The enum pairs are written out by hand here, so a new or renumbered character or
 * productUpgrade value has to be changed in this list too.
 */
#include "CoreComponents.h"

#include "infoBoss.h"
#include "infoBuildConstruction.h"
#include "infoPlayer.h"
#include "infoPower.h"
#include "menuUpgrade.h"

void registerGameCoreComponents(engine::ComponentRegistry& r) {
    r.addEnum<character>("character", {{"None", 0}, {"Player", 1}, {"EnemyCastle", 2}, {"BossBazoka", 3},
                                       {"BossGatling", 4}, {"BossBoom", 5}, {"BossWitch", 6}, {"BossArcher", 7}});
    r.addEnum<productUpgrade>("productUpgrade", {{"Dame", 0}, {"Armor", 1}, {"Monney", 2}});
    r.addStruct<info>("info");
    r.addStruct<priceRatio>("priceRatio");
    r.add<infoPlayer>("infoPlayer");
    r.add<infoBoss>("infoBoss");
    r.add<infoBuildConstruction>("infoBuildConstruction");
    r.add<infoPower>("infoPower");
    r.add<menuUpgrade>("menuUpgrade");
}
