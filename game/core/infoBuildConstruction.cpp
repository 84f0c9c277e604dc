#include "infoBuildConstruction.h"

#include "engine/store/Prefs.h"

int infoBuildConstruction::levelBuildCastle = 0;
int infoBuildConstruction::levelBuildMarket = 0;
int infoBuildConstruction::levelBuildBank = 0;
int infoBuildConstruction::levelBuildBarrack = 0;
int infoBuildConstruction::levelBuildGate = 0;
int infoBuildConstruction::levelBuildLibrary = 0;
int infoBuildConstruction::levelBuildlake = 0;
int infoBuildConstruction::isBuildMarket = 0;
int infoBuildConstruction::isBuildBank = 0;
int infoBuildConstruction::isBuildBarrack = 0;
int infoBuildConstruction::isBuildGate = 0;
int infoBuildConstruction::isBuildLibrary = 0;
int infoBuildConstruction::isBuildLake = 0;

void infoBuildConstruction::load() {
    using engine::Prefs;
    levelBuildCastle = Prefs::getInt("levelBuildCastle");
    levelBuildMarket = Prefs::getInt("levelBuildMarket");
    levelBuildBank = Prefs::getInt("levelBuildBank");
    levelBuildBarrack = Prefs::getInt("levelBuildBarrack");
    levelBuildGate = Prefs::getInt("levelBuildGate");
    levelBuildLibrary = Prefs::getInt("levelBuildLibrary");
    levelBuildlake = Prefs::getInt("levelBuildlake");
    isBuildMarket = Prefs::getInt("isBuildMarket");
    isBuildBank = Prefs::getInt("isBuildBank");
    isBuildGate = Prefs::getInt("isBuildGate");
    isBuildBarrack = Prefs::getInt("isBuildBarrack");
    isBuildLibrary = Prefs::getInt("isBuildLibrary");
    isBuildLake = Prefs::getInt("isBuildLake");
}
