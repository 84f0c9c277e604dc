#pragma once
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/meta/menuProduct.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// The hats a reward may give: not pre-owned, not a calendar hat, unlocked at
// `level`, not yet owned; in list order.
std::vector<int> eligibleHats(const std::vector<menuProduct>& hats, const std::vector<int>& open, int level);

// The random hat of the spin, the key chests and the gift box: one eligible
// id, drawn uniformly (the id is also the row's index in the hat list).
// Empty when every eligible hat is owned; the caller pays coins instead.
// `candidates`, when given, receives the eligible ids.
std::optional<int> indexhatRandom(engine::Random& random, const std::vector<menuProduct>& hats,
                                  const std::vector<int>& open, int level, std::vector<int>* candidates = nullptr);

// A hat prize on a reward screen (the wheel, the key chests, the gift box): the
// hat's icon, no amount, and the caption, "NEW HAT!" over the hat's name, shown;
// the icon alone does not say what was won. Missing parts are skipped.
void showHatPrize(const menuProduct& hat, engine::Image* icon, engine::Text* amount, engine::GameObject* caption,
                  engine::Text* name);
// Any other prize, or none yet: the caption hidden and its name cleared.
void hideHatCaption(engine::GameObject* caption, engine::Text* name);
