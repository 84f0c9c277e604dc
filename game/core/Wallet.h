#pragma once
#include "engine/core/Action.h"
#include "engine/core/KeptStatic.h"

// Every coin paid or spent goes through here: the profile and its store key
// first, then the coin counters on screen redraw. Counters listen on
// `counters` (with themselves as owner, removed when they go).
namespace wallet {

enum class Redraw {
    Now,
    WhenCoinsLand, // a coin flight is under way and redraws as each coin lands
};

inline engine::Action<> counters = engine::keep(counters, {}, "wallet::counters");

// Adds `coins` (negative to spend) to the player's coins.
void credit(int coins, Redraw redraw = Redraw::Now);

} // namespace wallet
