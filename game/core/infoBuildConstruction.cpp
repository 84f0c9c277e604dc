/*
 * Defines the building counters as statics, so the program holds one value of each and they
 * outlive the component. They start at 0, and load replaces them through the profile table's rows
 * for this holder.
 */
#include "game/core/infoBuildConstruction.h"

#include "game/core/Profile.h"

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

void infoBuildConstruction::load() { profile::load(ProfileHolder::infoBuildConstruction); }
