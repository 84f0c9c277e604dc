#pragma once
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/meta/menuProduct.h"

// The hats a reward may give: not pre-owned, not a calendar hat, unlocked at
// `level`, not yet owned; in list order.
std::vector<int> eligibleHats(const std::vector<menuProduct>& hats, const std::vector<int>& open, int level);

// The random hat of the spin, the key chests and the gift box: one eligible
// id, drawn uniformly (the id is also the row's index in the hat list).
// Empty when every eligible hat is owned; the caller pays coins instead.
// `candidates`, when given, receives the eligible ids.
std::optional<int> indexhatRandom(engine::Random& random, const std::vector<menuProduct>& hats,
                                  const std::vector<int>& open, int level, std::vector<int>* candidates = nullptr);
