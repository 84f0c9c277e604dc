/*
 * Looks up the name of a sound by using its enum value as an index into a fixed table.
 */
#include "game/core/typeAudioClip.h"

const char* typeAudioClipName(typeAudioClip type) {
    // Order matters: the entry at position n must name the value n, so a new sound's name goes at
    // the position of its value.
    static const char* const names[kTypeAudioClipCount] = {
        "audioClipRun",
        "audioClipClick",
        "audioClipPhaoHoa",
        "audioClipShooting",
        "audioClipFlash",
        "audioClipCollisionWhenFlash",
        "audioClipJump",
        "audioClipDie",
        "audioClipConnectAllies",
        "audioClipStartBattleCastle",
        "audioClipWinEnemyCastle",
        "audiClipGate",
        "audioClipLose",
        "audioClipWin",
        "audioClipProcess",
        "audioClipHomVang",
        "audioClipCoinUp",
        "audioClipKey",
        "audioClipBoxGift",
        "audioClipUpGrate",
        "audioClipOpenGiftBoxKey",
        "audioClipOpenGiftBox",
        "audioClipShootingBossBazoka",
        "audioClipShootingBossGatling",
        "audioClipClickSpin",
        "audioClipSpinMusic",
        "audioClipRewardSpin",
        "audioClipSpinActive",
        "auidoClipBoom",
    };
    const int i = static_cast<int>(type);
    // Values 0 to 28 index the table; -1 or 29 fails the test and gives "" instead of reading
    // outside the array.
    return i >= 0 && i < kTypeAudioClipCount ? names[i] : "";
}
