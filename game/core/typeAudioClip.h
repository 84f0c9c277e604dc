/*
 * Numbers the game's sounds from 0 to 28 and pairs each value with its spelling in text. The table
 * of pairs feeds the rest: the count is taken from its size, the compile-time check runs over it
 * and the name lookup reads it. A new sound therefore needs both an enumerator and a table row,
 * and the count follows by itself.
 */
#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

// The game's sounds. `audiClipGate` and `auidoClipBoom` are spelled so on purpose:
// content and reports use these names.
enum class typeAudioClip {
    // The values are written out, so a line inserted in the middle does not silently renumber the
    // sounds after it. Add new sounds at the end to keep the run from 0 unbroken.
    audioClipRun = 0,
    audioClipClick = 1,
    audioClipPhaoHoa = 2,
    audioClipShooting = 3,
    audioClipFlash = 4,
    audioClipCollisionWhenFlash = 5,
    audioClipJump = 6,
    audioClipDie = 7,
    audioClipConnectAllies = 8,
    audioClipStartBattleCastle = 9,
    audioClipWinEnemyCastle = 10,
    audiClipGate = 11,
    audioClipLose = 12,
    audioClipWin = 13,
    audioClipProcess = 14,
    audioClipHomVang = 15,
    audioClipCoinUp = 16,
    audioClipKey = 17,
    audioClipBoxGift = 18,
    audioClipUpGrate = 19,
    audioClipOpenGiftBoxKey = 20,
    audioClipOpenGiftBox = 21,
    audioClipShootingBossBazoka = 22,
    audioClipShootingBossGatling = 23,
    audioClipClickSpin = 24,
    audioClipSpinMusic = 25,
    audioClipRewardSpin = 26,
    audioClipSpinActive = 27,
    // The highest value, one less than the count of 29.
    auidoClipBoom = 28,
};

// The text is typed separately from the enumerator, so renaming one does not rename the other, and
// a difference in spelling still compiles.
constexpr engine::EnumName<typeAudioClip> kTypeAudioClipNames[] = {
    {typeAudioClip::audioClipRun, "audioClipRun"},
    {typeAudioClip::audioClipClick, "audioClipClick"},
    {typeAudioClip::audioClipPhaoHoa, "audioClipPhaoHoa"},
    {typeAudioClip::audioClipShooting, "audioClipShooting"},
    {typeAudioClip::audioClipFlash, "audioClipFlash"},
    {typeAudioClip::audioClipCollisionWhenFlash, "audioClipCollisionWhenFlash"},
    {typeAudioClip::audioClipJump, "audioClipJump"},
    {typeAudioClip::audioClipDie, "audioClipDie"},
    {typeAudioClip::audioClipConnectAllies, "audioClipConnectAllies"},
    {typeAudioClip::audioClipStartBattleCastle, "audioClipStartBattleCastle"},
    {typeAudioClip::audioClipWinEnemyCastle, "audioClipWinEnemyCastle"},
    {typeAudioClip::audiClipGate, "audiClipGate"},
    {typeAudioClip::audioClipLose, "audioClipLose"},
    {typeAudioClip::audioClipWin, "audioClipWin"},
    {typeAudioClip::audioClipProcess, "audioClipProcess"},
    {typeAudioClip::audioClipHomVang, "audioClipHomVang"},
    {typeAudioClip::audioClipCoinUp, "audioClipCoinUp"},
    {typeAudioClip::audioClipKey, "audioClipKey"},
    {typeAudioClip::audioClipBoxGift, "audioClipBoxGift"},
    {typeAudioClip::audioClipUpGrate, "audioClipUpGrate"},
    {typeAudioClip::audioClipOpenGiftBoxKey, "audioClipOpenGiftBoxKey"},
    {typeAudioClip::audioClipOpenGiftBox, "audioClipOpenGiftBox"},
    {typeAudioClip::audioClipShootingBossBazoka, "audioClipShootingBossBazoka"},
    {typeAudioClip::audioClipShootingBossGatling, "audioClipShootingBossGatling"},
    {typeAudioClip::audioClipClickSpin, "audioClipClickSpin"},
    {typeAudioClip::audioClipSpinMusic, "audioClipSpinMusic"},
    {typeAudioClip::audioClipRewardSpin, "audioClipRewardSpin"},
    {typeAudioClip::audioClipSpinActive, "audioClipSpinActive"},
    {typeAudioClip::auidoClipBoom, "auidoClipBoom"},
};
// Counts table rows, not enumerators: a value added to the enum without a row leaves this number
// unchanged.
constexpr int kTypeAudioClipCount = static_cast<int>(std::size(kTypeAudioClipNames));
// A table that fails this check stops the build. Testing a value against the count works only
// while values run from 0 without gaps; after a gap the highest value would reach or pass the
// count.
static_assert(engine::enumIsDense(kTypeAudioClipNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* typeAudioClipName(typeAudioClip type) { return engine::enumName(kTypeAudioClipNames, type); }
