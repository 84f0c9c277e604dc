#pragma once
#include "engine/core/Action.h"
#include "engine/core/KeptStatic.h"
#include "game/meta/typeShop.h"

// What a shop card tells the shop panel. The panel listens (owning its
// callbacks while it holds its slot), so a card needs nothing of the panel
// and the panel builds cards without the cards calling back into it.
namespace shopEvents {

// An item of the category became the player's (its open list grew).
inline engine::Action<typeShop> granted = engine::keep(granted, {}, "shopEvents::granted");
// The category's worn item is now `id` (0: nothing worn).
inline engine::Action<typeShop, int> worn = engine::keep(worn, {}, "shopEvents::worn");
// The item `id` of the category goes on the preview (0: the default look).
inline engine::Action<typeShop, int> previewed = engine::keep(previewed, {}, "shopEvents::previewed");
// A card's owned or worn state changed: every card is drawn again.
inline engine::Action<> cardsChanged = engine::keep(cardsChanged, {}, "shopEvents::cardsChanged");

} // namespace shopEvents
