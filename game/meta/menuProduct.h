#pragma once
#include <string>

#include "engine/content/TypeInfo.h"

// One row of the cosmetic catalogue. `id` is the row's position in its
// category list (hat 0 = no hat, skin 0 = the default skin).
struct menuProduct {
    engine::SpriteName sprIcon;
    int priceItem = 0;
    int countVideo = 0;
    int levelOpenItem = 0; // 0: no lock; else locked while infoPlayer.level < levelOpenItem
    int indexDaily = 0;    // k > 0: given by the daily calendar, open once indexGiftDaily >= k
    bool isPreOwned = false;
    int id = 0;
    std::string nameItem; // string id of the name shown where a prize names what was won

    // A row the player can pay for or unlock by videos.
    bool isPurchasable() const { return indexDaily == 0 && !isPreOwned; }

    static void describe(engine::TypeBuilder<menuProduct>& t);
};
