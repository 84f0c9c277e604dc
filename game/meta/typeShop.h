#pragma once

// Categories of the cosmetic shop. Guns are declared but never offered.
enum class typeShop { Null = 0, Skin = 1, Gun = 2, Hat = 3 };

constexpr int kTypeShopCount = 4;

// The value's name as content and reports write it; "" outside the enumeration.
const char* typeShopName(typeShop type);
