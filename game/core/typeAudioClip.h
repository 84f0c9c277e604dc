#pragma once

// The game's sounds. `audiClipGate` and `auidoClipBoom` are spelled so on purpose:
// content and reports use these names.
enum class typeAudioClip {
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
    auidoClipBoom = 28,
};

constexpr int kTypeAudioClipCount = 29;

// The value's name as content and reports write it; "" outside the enumeration.
const char* typeAudioClipName(typeAudioClip type);
