#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Ref.h"
#include "game/core/typeAudioSource.h"

// One channel of the sound service: its kind and the player behind it.
struct infoTypeAudioSource {
    typeAudioSource type = typeAudioSource::audioSourceRun;
    engine::Ref<engine::AudioSource> audioSource;

    static void describe(engine::TypeBuilder<infoTypeAudioSource>& t) {
        t.field("type", &infoTypeAudioSource::type).field("audioSource", &infoTypeAudioSource::audioSource);
    }
};
