#pragma once

// The sound service's channels. A channel plays one sound at a time.
enum class typeAudioSource {
    audioSourceRun = 0,
    audioSourceClick = 1,
    audioSourceInGame = 2,
    audioSourceCastle = 3,
    audioShooting = 4,
    audioShootingBoss = 5,
    audioCollisionObs = 6,
    audioActiveSpin = 7,
};

constexpr int kTypeAudioSourceCount = 8;

// The value's name as content and reports write it; "" outside the enumeration.
const char* typeAudioSourceName(typeAudioSource type);
