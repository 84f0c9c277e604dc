/*
 * Ties the static counters of infoPlayer, infoBoss and infoBuildConstruction to their keys in the
 * preference store through one table, kFields. load copies stored values into the counters of one
 * holder, set changes a counter and its stored value together, and reset touches memory only. A
 * counter that is to be saved needs a row in the table, since every function that loads, finds or
 * resets counters works from it.
 */
#include "game/core/Profile.h"

#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/core/infoBoss.h"
#include "game/core/infoBuildConstruction.h"
#include "game/core/infoPlayer.h"

namespace {

using H = ProfileHolder;
using P = infoPlayer;
using B = infoBoss;
using C = infoBuildConstruction;

// levelUpHP is derived (levelUpDame + levelUpArmor) and has no key.
constexpr ProfileField kFields[] = {
    {H::infoPlayer, "level", &P::level, 0},
    {H::infoPlayer, "cointPlayer", &P::cointPlayer, 0},
    {H::infoPlayer, "levelUpMoney", &P::levelUpMoney, 0},
    {H::infoPlayer, "levelUpDame", &P::levelUpDame, 0},
    {H::infoPlayer, "levelUpArmor", &P::levelUpArmor, 0},
    {H::infoPlayer, "levelMinusHp", &P::levelMinusHp, 0},
    {H::infoPlayer, "levelUpHPEnemy", &P::levelUpHPEnemy, 0},
    {H::infoPlayer, "saveLevelBonus", &P::saveLevelBonus, 0},
    {H::infoPlayer, "indexLevelBonus", &P::indexLevelBonus, 0},
    {H::infoPlayer, "indexGiftDaily", &P::indexGiftDaily, 0},
    {H::infoPlayer, "hatSelect", &P::hatSelect, 0},
    {H::infoPlayer, "skinSelect", &P::skinSelect, 0},
    {H::infoPlayer, "gunSelect", &P::gunSelect, 0},
    {H::infoPlayer, "indexProcess", &P::indexProcess, 0},
    {H::infoPlayer, "processNow", &P::processNow, 0},
    {H::infoPlayer, "key", &P::key, 0},
    {H::infoPlayer, "saveLevelMax", &P::saveLevelMax, 0},
    {H::infoPlayer, "saveLevelLoadMax", &P::saveLevelLoadMax, 0},
    {H::infoPlayer, "onOffSound", &P::onOffSound, 0},
    {H::infoPlayer, "isRate", &P::isRate, 0},
    {H::infoPlayer, "countItemBuild", &P::countItemBuild, 0},
    {H::infoPlayer, "countConstructionBuild", &P::countConstructionBuild, 0},
    {H::infoPlayer, "indexLevelWhenMax", &P::indexLevelWhenMax, 0},

    {H::infoBoss, "levelUpHPBossBazoka", &B::levelUpHPBossBazoka, 0},
    {H::infoBoss, "levelUpHPBossGatling", &B::levelUpHPBossGatling, 0},
    {H::infoBoss, "levelUpHPBossBoom", &B::levelUpHPBossBoom, 0},
    {H::infoBoss, "levelUpHPBossWitch", &B::levelUpHPBossWitch, 0},
    {H::infoBoss, "levelUpHPBossArcher", &B::levelUpHPBossArcher, 0},

    {H::infoBuildConstruction, "levelBuildCastle", &C::levelBuildCastle, 0},
    {H::infoBuildConstruction, "levelBuildMarket", &C::levelBuildMarket, 0},
    {H::infoBuildConstruction, "levelBuildBank", &C::levelBuildBank, 0},
    {H::infoBuildConstruction, "levelBuildBarrack", &C::levelBuildBarrack, 0},
    {H::infoBuildConstruction, "levelBuildGate", &C::levelBuildGate, 0},
    {H::infoBuildConstruction, "levelBuildLibrary", &C::levelBuildLibrary, 0},
    {H::infoBuildConstruction, "levelBuildlake", &C::levelBuildlake, 0}, // lower-case l, as stored
    {H::infoBuildConstruction, "isBuildMarket", &C::isBuildMarket, 0},
    {H::infoBuildConstruction, "isBuildBank", &C::isBuildBank, 0},
    {H::infoBuildConstruction, "isBuildGate", &C::isBuildGate, 0},
    {H::infoBuildConstruction, "isBuildBarrack", &C::isBuildBarrack, 0},
    {H::infoBuildConstruction, "isBuildLibrary", &C::isBuildLibrary, 0},
    {H::infoBuildConstruction, "isBuildLake", &C::isBuildLake, 0},
};

} // namespace

namespace profile {

// The table is static, so the span stays valid for the whole run.
std::span<const ProfileField> fields() { return kFields; }

// Matches by address, not by value: pass the counter itself, as a copy of it finds nothing even
// when the numbers are equal.
const ProfileField* find(const int& field) {
    for (const auto& f : kFields)
        if (f.field == &field) return &f;
    return nullptr;
}

// The match is exact, including case: "levelBuildlake" is found and "levelBuildLake" is not. An
// unknown key gives null.
const ProfileField* findKey(std::string_view key) {
    for (const auto& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

// Fills only the counters that belong to `holder`; the others keep their values. A key that is not
// in the store yet takes the table's default.
void load(ProfileHolder holder) {
    for (const auto& f : kFields) {
        if (f.holder != holder) continue;
        int v = engine::Prefs::hasKey(f.key) ? engine::Prefs::getInt(f.key) : f.defaultValue;
        // A hand-edited or damaged store must not make `level + 1` or a sum of counters wrap.
        if (v < -kCounterLimit || v > kCounterLimit) {
            // The clamped value goes into the counter only. The store keeps the old number, so the
            // warning returns at each load until the counter is set.
            const int clamped = v < 0 ? -kCounterLimit : kCounterLimit;
            engine::Log::warning("profile: stored " + std::string(f.key) + " = " + std::to_string(v) +
                                 " is out of range; using " + std::to_string(clamped));
            v = clamped;
        }
        *f.field = v;
    }
    // Has to follow the loop, as it adds two counters the loop has just loaded: levelUpDame 3 and
    // levelUpArmor 2 give 5.
    if (holder == ProfileHolder::infoPlayer) infoPlayer::levelUpHP = infoPlayer::levelUpDame + infoPlayer::levelUpArmor;
}

// Stored values stay as they are, so a later load brings them back. levelUpHP has no row in the
// table and is cleared by hand; 0 agrees with the defaults of the two counters it sums.
void reset() {
    for (const auto& f : kFields) *f.field = f.defaultValue;
    infoPlayer::levelUpHP = 0;
}

// `field` must be one of the counters in the table, passed by reference. The check comes before
// both writes, so a counter without a key throws and leaves memory and store unchanged. levelUpHP
// is not recomputed here.
void set(int& field, int value) {
    const ProfileField* f = find(field);
    if (!f) throw std::logic_error("profile::set on a counter that has no store key");
    field = value;
    engine::Prefs::setInt(f->key, value);
}

// Builds the key for one member of a numbered family: prefix "item" and id 3 give "item3". Nothing
// separates the two parts, so a prefix ending in a digit can collide: "a1" with 2 and "a" with 12
// both give "a12".
std::string familyKey(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }

} // namespace profile
