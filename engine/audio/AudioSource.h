#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

// An audio player on an object: one clip at a time, looping or not, at its
// own volume under the global listener volume. play() starts the clip from
// the beginning and cuts off whatever this source was playing; deactivating
// or destroying the object stops it. With playOnAwake the clip starts at
// every activation.
//
// Sound reports name a play by `label` (default: the object's name) and by
// the clip's label (default: the clip's name), so a channel of the game's
// sound service can report itself by the names the game uses.
class AudioSource : public Component {
public:
    ClipName clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    std::string label;
    // At most this many sources sound this clip at once (0: no cap); a play
    // beyond it is skipped. Thirty guns firing together stay one loud volley
    // instead of a sum that clips the mix.
    int maxInstances = 0;

    static void describe(TypeBuilder<AudioSource>& t);

    void play();
    void stop();
    bool isPlaying() const;
    // Takes effect at the next play(); the clip playing now goes on.
    void setClip(ClipName c, std::string clipLabel = {});
    void setClip(const std::string& name, std::string clipLabel = {}) { setClip(ClipName{name}, std::move(clipLabel)); }
    // Changes the volume of the sound playing now too.
    void setVolume(float v);
    // The clip's sample data, null when the name is unknown.
    const AudioClip* resolvedClip() const;

    const std::string& sourceLabel() const;
    const std::string& clipLabel() const { return m_clipLabel.empty() ? clip.name : m_clipLabel; }
    int voice() const { return m_voice; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem& system() const;
    int m_voice = 0;
    std::string m_clipLabel;
};

} // namespace engine
