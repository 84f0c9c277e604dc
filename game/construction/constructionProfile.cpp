/*
 * Maps a building type to pointers to its saved level and built flag, so reads and writes share
 * one mapping. level and isBuild read through it, setLevel and setBuilt write through it with
 * profile::set, and nextStepPrice combines both values with a price table. A type that neither
 * switch lists reads as 0, and writes to it do nothing.
 */
#include "game/construction/constructionProfile.h"

#include <algorithm>

#include "game/core/Profile.h"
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

// With prices {5, 10, 20}, an unbuilt building costs 5 and a built one at level 0 costs 10. At
// level 2 the next index, 3, is past the table, so the result is -1. A negative saved level counts
// as 0.
int nextStepPrice(typeConstruction t, const std::vector<int>& prices) {
    if (prices.empty()) return -1;
    if (isBuild(t) != 1) return prices[0];
    const int next = std::max(level(t), 0) + 1;
    return next < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(next)] : -1;
}

void setLevel(typeConstruction t, int value) {
    if (int* f = levelField(t)) profile::set(*f, value);
}

// Does nothing for the castle, whose builtField is null.
void setBuilt(typeConstruction t) {
    if (int* f = builtField(t)) profile::set(*f, 1);
}

} // namespace constructionProfile
