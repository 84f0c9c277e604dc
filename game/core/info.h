/*
 * Holds one character kind's base stats and growth rates; infoPower computes hit points from them.
 */
#pragma once
#include "engine/content/TypeInfo.h"
#include "game/core/character.h"

// One stat row per character kind.
struct info {
    character typeCharacter = character::None;
    float dameBase = 0;
    float hpBase = 0;
    float armorBase = 0;
    // Percent of hpBase gained per level.
    float rateLevelUpHp = 0;
    float rateLevelUpDame = 0;
    float rateLevelUpArmor = 0;

    static void describe(engine::TypeBuilder<info>& t);
};
