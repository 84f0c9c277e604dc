#pragma once
#include "engine/content/TypeInfo.h"
#include "game/core/typeAudioClip.h"

// One sound of the sound service: its kind and the clip of the sound bank.
struct infoAudioClip {
    typeAudioClip type = typeAudioClip::audioClipRun;
    engine::ClipName audioClip;

    static void describe(engine::TypeBuilder<infoAudioClip>& t) {
        t.field("type", &infoAudioClip::type).field("audioClip", &infoAudioClip::audioClip);
    }
};
