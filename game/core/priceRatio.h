#pragma once
#include "engine/content/TypeInfo.h"
#include "game/core/productUpgrade.h"

// The price of one upgrade kind: priceBase × (ratio div 100) × (level + 1).
struct priceRatio {
    productUpgrade typeProductUpgrade = productUpgrade::Dame;
    int priceBase = 0;
    int ratio = 0;

    static void describe(engine::TypeBuilder<priceRatio>& t);
};
