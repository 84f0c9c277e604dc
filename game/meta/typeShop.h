#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

// Categories of the cosmetic shop. Guns are declared but never offered.
enum class typeShop { Null = 0, Skin = 1, Gun = 2, Hat = 3 };

constexpr engine::EnumName<typeShop> kTypeShopNames[] = {
    {typeShop::Null, "Null"}, {typeShop::Skin, "Skin"}, {typeShop::Gun, "Gun"}, {typeShop::Hat, "Hat"}};
constexpr int kTypeShopCount = static_cast<int>(std::size(kTypeShopNames));
static_assert(engine::enumIsDense(kTypeShopNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* typeShopName(typeShop type) { return engine::enumName(kTypeShopNames, type); }
