/*
 * Turns a channel into its name by using the value as an index, so the table must keep the
 * enumeration's order.
 */
#include "game/core/typeAudioSource.h"

const char* typeAudioSourceName(typeAudioSource type) {
    static const char* const names[kTypeAudioSourceCount] = {
        "audioSourceRun",   "audioSourceClick",  "audioSourceInGame", "audioSourceCastle",
        "audioShooting",    "audioShootingBoss", "audioCollisionObs", "audioActiveSpin",
    };
    const int i = static_cast<int>(type);
    return i >= 0 && i < kTypeAudioSourceCount ? names[i] : "";
}
