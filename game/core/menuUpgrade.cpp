/*
 * Prices an upgrade from its row in the content table: priceOf looks the row up by kind and price
 * does the arithmetic.
 */
#include "menuUpgrade.h"

void priceRatio::describe(engine::TypeBuilder<priceRatio>& t) {
    t.field("typeProductUpgrade", &priceRatio::typeProductUpgrade)
        .field("priceBase", &priceRatio::priceBase)
        .field("ratio", &priceRatio::ratio);
}

void menuUpgrade::describe(engine::TypeBuilder<menuUpgrade>& t) { t.field("listPrice", &menuUpgrade::listPrice); }

const priceRatio* menuUpgrade::getByType(productUpgrade type) const {
    for (const priceRatio& row : listPrice)
        if (row.typeProductUpgrade == type) return &row;
    return nullptr;
}

// The ratio is divided first and loses its remainder: priceBase 100, ratio 250 and level 2 give
// 100 × 2 × 3 = 600, not 750.
int menuUpgrade::price(const priceRatio& row, int currentLevel) {
    return row.priceBase * (row.ratio / 100) * (currentLevel + 1);
}

int menuUpgrade::priceOf(productUpgrade type, int currentLevel) const {
    const priceRatio* row = getByType(type);
    return row ? price(*row, currentLevel) : 0;
}
