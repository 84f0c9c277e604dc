#pragma once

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

constexpr int kPoolObjectTypeCount = 9;

inline constexpr const char* kPoolObjectTypeNames[kPoolObjectTypeCount] = {
    "BulletPlayer", "BulletEnemy", "Blood",      "Clouds_FX",   "BulletBossGatling",
    "BulletBossBazoka", "BulletBoom", "BulletWitch", "BulletArcher",
};

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* PoolObjectTypeName(PoolObjectType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPoolObjectTypeCount ? kPoolObjectTypeNames[i] : "";
}
