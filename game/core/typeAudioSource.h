#pragma once
#include <iterator>

#include "engine/core/EnumNames.h"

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

constexpr engine::EnumName<typeAudioSource> kTypeAudioSourceNames[] = {
    {typeAudioSource::audioSourceRun, "audioSourceRun"},
    {typeAudioSource::audioSourceClick, "audioSourceClick"},
    {typeAudioSource::audioSourceInGame, "audioSourceInGame"},
    {typeAudioSource::audioSourceCastle, "audioSourceCastle"},
    {typeAudioSource::audioShooting, "audioShooting"},
    {typeAudioSource::audioShootingBoss, "audioShootingBoss"},
    {typeAudioSource::audioCollisionObs, "audioCollisionObs"},
    {typeAudioSource::audioActiveSpin, "audioActiveSpin"},
};
constexpr int kTypeAudioSourceCount = static_cast<int>(std::size(kTypeAudioSourceNames));
static_assert(engine::enumIsDense(kTypeAudioSourceNames));

// The value's name as content and reports write it; "" outside the enumeration.
constexpr const char* typeAudioSourceName(typeAudioSource type) { return engine::enumName(kTypeAudioSourceNames, type); }
