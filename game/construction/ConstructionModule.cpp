/*
 * Makes the construction types known to the component registry under string names: an enum, two
 * data structs and the components. Nothing is created here.
 */
#include "game/construction/ConstructionModule.h"

#include "game/construction/Drag2.h"
#include "game/construction/ZoomInZoomOut.h"
#include "game/construction/buildCastle.h"
#include "game/construction/buildManager.h"
#include "game/construction/coinRiseConstruction.h"
#include "game/construction/dataConstruction.h"
#include "game/construction/dataPriceUpgrade.h"
#include "game/construction/eventLoadItemConstruction.h"
#include "game/construction/hightLightBuild.h"
#include "game/construction/itemUpgradeConstruction.h"
#include "game/construction/typeConstruction.h"

void ConstructionModule::registerComponents(engine::ComponentRegistry& r) {
    // Each string repeats its type's spelling exactly, odd spellings included. The string is a
    // separate key from the C++ name, so renaming a class does not rename its registration, and a
    // new component of this group needs its own line here.
    r.addEnum("typeConstruction", kTypeConstructionNames);
    r.addStruct<dataConstruction>("dataConstruction");
    r.addStruct<dataPriceConstruction>("dataPriceConstruction");
    r.add<buildManager>("buildManager");
    r.add<buildCastle>("buildCastle");
    r.add<itemUpgradeConstruction>("itemUpgradeConstruction");
    r.add<eventLoadItemConstruction>("eventLoadItemConstruction");
    r.add<ZoomInZoomOut>("ZoomInZoomOut");
    r.add<Drag2>("Drag2");
    r.add<hightLightBuild>("hightLightBuild");
    r.add<dataPriceUpgrade>("dataPriceUpgrade");
    r.add<coinRiseConstruction>("coinRiseConstruction");
}
