#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

// The kinds of pooled objects: shots, splashes and puffs that fights use
// many times a second.
enum class PoolObjectType {
    BulletPlayer = 0,
    BulletEnemy = 1,
    Blood = 2,
    Clouds_FX = 3,
    BulletBossGatling = 4,
    BulletBossBazoka = 5,
    BulletBoom = 6,
    BulletWitch = 7,
    BulletArcher = 8,
};

constexpr engine::EnumName<PoolObjectType> kPoolObjectTypeNames[] = {
    {PoolObjectType::BulletPlayer, "BulletPlayer"},
    {PoolObjectType::BulletEnemy, "BulletEnemy"},
    {PoolObjectType::Blood, "Blood"},
    {PoolObjectType::Clouds_FX, "Clouds_FX"},
    {PoolObjectType::BulletBossGatling, "BulletBossGatling"},
    {PoolObjectType::BulletBossBazoka, "BulletBossBazoka"},
    {PoolObjectType::BulletBoom, "BulletBoom"},
    {PoolObjectType::BulletWitch, "BulletWitch"},
    {PoolObjectType::BulletArcher, "BulletArcher"},
};
constexpr int kPoolObjectTypeCount = static_cast<int>(std::size(kPoolObjectTypeNames));
static_assert(engine::enumIsDense(kPoolObjectTypeNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* PoolObjectTypeName(PoolObjectType type) { return engine::enumName(kPoolObjectTypeNames, type); }
