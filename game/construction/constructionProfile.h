#pragma once
#include <cstddef>
#include <vector>

#include "game/construction/typeConstruction.h"

// A building's level and built flag as the profile keeps them, and the
// writes of a purchase (each stored under its key at once). The castle has
// no flag: it always counts as built.
namespace constructionProfile {

int level(typeConstruction type);
int isBuild(typeConstruction type);
// Purchases: the new level or the built flag, stored under its key at once.
void setLevel(typeConstruction type, int level);
void setBuilt(typeConstruction type);

// The entry of a per-level array at `level`; a level past the end reads the
// last entry (the building's top level), and an empty array reads `none`.
template <class T>
T atLevel(const std::vector<T>& values, int level, T none = T{}) {
    if (values.empty()) return none;
    if (level < 0) level = 0;
    const size_t i = static_cast<size_t>(level) < values.size() ? static_cast<size_t>(level) : values.size() - 1;
    return values[i];
}

} // namespace constructionProfile
