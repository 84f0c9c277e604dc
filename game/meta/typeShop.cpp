/*
 * Looks up a category's name, checking the range before indexing the table.
 */
#include "game/meta/typeShop.h"

const char* typeShopName(typeShop type) {
    static const char* const names[kTypeShopCount] = {"Null", "Skin", "Gun", "Hat"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kTypeShopCount ? names[i] : "";
}
