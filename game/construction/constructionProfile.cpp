#include "game/construction/constructionProfile.h"

#include "engine/store/Prefs.h"
#include "game/core/infoBuildConstruction.h"

namespace constructionProfile {
namespace {

using P = infoBuildConstruction;

int* levelField(typeConstruction t) {
    switch (t) {
    case typeConstruction::Castle: return &P::levelBuildCastle;
    case typeConstruction::Market: return &P::levelBuildMarket;
    case typeConstruction::Bank: return &P::levelBuildBank;
    case typeConstruction::Gate: return &P::levelBuildGate;
    case typeConstruction::Barrack: return &P::levelBuildBarrack;
    case typeConstruction::Library: return &P::levelBuildLibrary;
    case typeConstruction::Lake: return &P::levelBuildlake;
    }
    return nullptr;
}

int* builtField(typeConstruction t) {
    switch (t) {
    case typeConstruction::Castle: return nullptr;
    case typeConstruction::Market: return &P::isBuildMarket;
    case typeConstruction::Bank: return &P::isBuildBank;
    case typeConstruction::Gate: return &P::isBuildGate;
    case typeConstruction::Barrack: return &P::isBuildBarrack;
    case typeConstruction::Library: return &P::isBuildLibrary;
    case typeConstruction::Lake: return &P::isBuildLake;
    }
    return nullptr;
}

} // namespace

int level(typeConstruction t) {
    const int* f = levelField(t);
    return f ? *f : 0;
}

int isBuild(typeConstruction t) {
    if (t == typeConstruction::Castle) return 1;
    const int* f = builtField(t);
    return f ? *f : 0;
}

const char* levelKey(typeConstruction t) {
    switch (t) {
    case typeConstruction::Castle: return "levelBuildCastle";
    case typeConstruction::Market: return "levelBuildMarket";
    case typeConstruction::Bank: return "levelBuildBank";
    case typeConstruction::Gate: return "levelBuildGate";
    case typeConstruction::Barrack: return "levelBuildBarrack";
    case typeConstruction::Library: return "levelBuildLibrary";
    case typeConstruction::Lake: return "levelBuildlake";
    }
    return "";
}

const char* builtKey(typeConstruction t) {
    switch (t) {
    case typeConstruction::Castle: return "";
    case typeConstruction::Market: return "isBuildMarket";
    case typeConstruction::Bank: return "isBuildBank";
    case typeConstruction::Gate: return "isBuildGate";
    case typeConstruction::Barrack: return "isBuildBarrack";
    case typeConstruction::Library: return "isBuildLibrary";
    case typeConstruction::Lake: return "isBuildLake";
    }
    return "";
}

void setLevel(typeConstruction t, int value) {
    if (int* f = levelField(t)) {
        *f = value;
        engine::Prefs::setInt(levelKey(t), value);
    }
}

void setBuilt(typeConstruction t) {
    if (int* f = builtField(t)) {
        *f = 1;
        engine::Prefs::setInt(builtKey(t), 1);
    }
}

} // namespace constructionProfile
