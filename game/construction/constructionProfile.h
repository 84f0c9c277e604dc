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

// The build items a building's next step costs: its build price (entry 0)
// while unbuilt, the price of its next level while built below its top
// (the last entry); -1 at the top or without prices.
int nextStepPrice(typeConstruction type, const std::vector<int>& prices);

// The cheapest next step over rows that have `type` and `itemUpgrade`, or -1
// when every building is at its top.
template <class Rows>
int cheapestNextStep(const Rows& rows) {
    int best = -1;
    for (const auto& row : rows) {
        const int price = nextStepPrice(row.type, row.itemUpgrade);
        if (price >= 0 && (best < 0 || price < best)) best = price;
    }
    return best;
}

// The build badge shows exactly when some step can be paid for.
inline bool canAffordAStep(int cheapest, int items) { return cheapest >= 0 && items >= cheapest; }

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
