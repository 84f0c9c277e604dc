/*
 * Binds a catalogue row's members to the names content uses; a new member needs its own entry here
 * to be bound with them.
 */
#include "game/meta/menuProduct.h"

void menuProduct::describe(engine::TypeBuilder<menuProduct>& t) {
    t.field("sprIcon", &menuProduct::sprIcon)
        .field("priceItem", &menuProduct::priceItem)
        .field("countVideo", &menuProduct::countVideo)
        .field("levelOpenItem", &menuProduct::levelOpenItem)
        .field("indexDaily", &menuProduct::indexDaily)
        .field("isPreOwned", &menuProduct::isPreOwned)
        .field("id", &menuProduct::id)
        .field("nameItem", &menuProduct::nameItem);
}
