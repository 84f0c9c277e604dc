/*
 * Ties each character kind to its text name. The build stops if the table fails enumIsDense, so a
 * new kind should get its row here together with its enum value.
 */
#pragma once
#include "engine/core/EnumNames.h"

// Character kind of a stat row.
enum class character { None = 0, Player = 1, EnemyCastle = 2, BossBazoka = 3, BossGatling = 4, BossBoom = 5, BossWitch = 6, BossArcher = 7 };
constexpr engine::EnumName<character> kCharacterNames[] = {
    {character::None, "None"},
    {character::Player, "Player"},
    {character::EnemyCastle, "EnemyCastle"},
    {character::BossBazoka, "BossBazoka"},
    {character::BossGatling, "BossGatling"},
    {character::BossBoom, "BossBoom"},
    {character::BossWitch, "BossWitch"},
    {character::BossArcher, "BossArcher"},
};
static_assert(engine::enumIsDense(kCharacterNames));
