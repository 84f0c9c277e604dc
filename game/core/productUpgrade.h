#pragma once
#include "engine/core/EnumNames.h"

// Kind of upgrade bought with coins.
enum class productUpgrade { Dame = 0, Armor = 1, Monney = 2 };
constexpr engine::EnumName<productUpgrade> kProductUpgradeNames[] = {
    {productUpgrade::Dame, "Dame"},
    {productUpgrade::Armor, "Armor"},
    {productUpgrade::Monney, "Monney"},
};
