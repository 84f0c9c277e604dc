/*
 * Follows each voice by clip, start time and volume, and writes plays, stops and listener changes
 * into a ring that take() empties. Time moves only in update(), and playingVoice() compares it
 * with the clip's duration to decide what still sounds; the queries and stop() rest on that
 * answer. Labels are turned into ids on entry and back into text in take(). Calls are passed on to
 * the inner backend, if there is one, after the own state is updated.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Frame times are sums of 1/60; a clip that ends on a frame boundary ends there.
constexpr double kEpsilon = 1e-9;
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr uint32_t kNoLabel = 0;  // ""
constexpr uint32_t kListener = 1; // "listener"
// Indexed by Action in take(), so the order must match the enum.
constexpr const char* kActionNames[] = {"play", "stop", "volume"};
} // namespace

RecordingAudioBackend::RecordingAudioBackend(std::unique_ptr<AudioBackend> inner)
    : m_inner(std::move(inner)), m_ring(new Entry[kCapacity]) {
    // These two must come first and in this order: ids are handed out from 0, and kNoLabel and
    // kListener count on 0 and 1.
    labelId("");
    labelId("listener");
}

uint32_t RecordingAudioBackend::labelId(std::string_view label) {
    // The transparent hash lets a known label be found without building a std::string.
    if (auto it = m_labelIds.find(label); it != m_labelIds.end()) return it->second;
    const auto id = static_cast<uint32_t>(m_labels.size());
    m_labels.emplace_back(label);
    m_labelIds.emplace(m_labels.back(), id);
    return id;
}

void RecordingAudioBackend::record(const Entry& e) {
    // When full, the oldest entry gives way. With m_head 0 and m_size 32768, the head moves to 1
    // and the size drops to 32767, so the new entry lands at (1 + 32767) % 32768 = 0, the slot
    // just freed.
    if (m_size == kCapacity) {
        m_head = (m_head + 1) % kCapacity;
        --m_size;
        ++m_dropped;
    }
    m_ring[(m_head + m_size) % kCapacity] = e;
    ++m_size;
}

// Null for an unknown, stopped or finished voice. The end is worked out from the time, so the
// answer does not depend on update() having cleared the clip; a looping voice ends only by stop()
// or release().
const RecordingAudioBackend::Voice* RecordingAudioBackend::playingVoice(int voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || !it->second.clip) return nullptr;
    const Voice& v = it->second;
    if (!v.loop && m_time - v.startedAt + kEpsilon >= v.clip->duration()) return nullptr;
    return &v;
}

void RecordingAudioBackend::play(int voice, const AudioClip& clip, bool loop, float volume, const SoundLabel& label) {
    Voice& v = m_voices[voice];
    v.clip = &clip;
    v.loop = loop;
    v.volume = clamp01(volume);
    v.startedAt = m_time;
    v.source = labelId(label.source);
    v.clipLabel = labelId(label.clip);
    // The record holds the product of both volumes: 0.5 under a master of 0.4 is listed as 0.2,
    // and a master of 0 marks the play as muted.
    const float effective = v.volume * m_master;
    record(Entry{v.source, v.clipLabel, effective, Action::Play, effective <= 0.0f});
    if (m_inner) m_inner->play(voice, clip, loop, volume, label);
}

void RecordingAudioBackend::stop(int voice) {
    // Must run before the clip is cleared below, as playingVoice() needs it to tell whether there
    // is a sound to list.
    if (const Voice* v = playingVoice(voice)) record(Entry{v->source, v->clipLabel, 0, Action::Stop, false});
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.clip = nullptr;
    if (m_inner) m_inner->stop(voice);
}

bool RecordingAudioBackend::isPlaying(int voice) const { return playingVoice(voice) != nullptr; }

void RecordingAudioBackend::setVolume(int voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = clamp01(volume);
    if (m_inner) m_inner->setVolume(voice, volume);
}

void RecordingAudioBackend::setMasterVolume(float volume) {
    volume = clamp01(volume);
    // Setting the same value again lists nothing. A new recorder starts at 1, so being handed a
    // listener volume of 1 leaves its record empty.
    if (volume != m_master) record(Entry{kListener, kNoLabel, volume, Action::Volume, false});
    m_master = volume;
    if (m_inner) m_inner->setMasterVolume(volume);
}

void RecordingAudioBackend::update(double dt) {
    // A negative step counts as 0, so play positions do not run backwards.
    m_time += std::max(0.0, dt);
    // Forget clips that have ended, so a later stop() is not listed.
    for (auto& [id, v] : m_voices)
        if (v.clip && !v.loop && m_time - v.startedAt + kEpsilon >= v.clip->duration()) v.clip = nullptr;
    if (m_inner) m_inner->update(dt);
}

void RecordingAudioBackend::release(int voice) {
    // Stopping first lists the cut-off sound while the voice's labels still exist.
    stop(voice);
    m_voices.erase(voice);
    if (m_inner) m_inner->release(voice);
}

std::vector<SoundEvent> RecordingAudioBackend::take() {
    if (m_dropped)
        Log::warning("sound record: " + std::to_string(m_dropped) + " older entries were dropped (it keeps the last " +
                     std::to_string(kCapacity) + " between takes)");
    std::vector<SoundEvent> out;
    out.reserve(m_size);
    for (size_t i = 0; i < m_size; ++i) {
        const Entry& e = m_ring[(m_head + i) % kCapacity];
        out.push_back(SoundEvent{m_labels[e.source], m_labels[e.clip], kActionNames[static_cast<int>(e.action)], e.muted,
                                 e.volume});
    }
    // Only the entries are cleared. The label table stays, because voices still playing hold ids
    // into it.
    m_head = m_size = m_dropped = 0;
    return out;
}

nlohmann::ordered_json RecordingAudioBackend::toJson(const std::vector<SoundEvent>& events) {
    auto out = nlohmann::ordered_json::array();
    for (auto& e : events) {
        nlohmann::ordered_json j;
        j["source"] = e.source;
        j["clip"] = e.clip;
        j["action"] = e.action;
        if (e.action == "play" && e.muted) j["muted"] = true;
        if (e.action == "volume") j["volume"] = e.volume;
        out.push_back(std::move(j));
    }
    return out;
}

const AudioClip* RecordingAudioBackend::clipOn(int voice) const {
    const Voice* v = playingVoice(voice);
    return v ? v->clip : nullptr;
}

double RecordingAudioBackend::position(int voice) const {
    const Voice* v = playingVoice(voice);
    if (!v) return 0;
    const double t = m_time - v->startedAt;
    // A looping 2 s clip started 5 s ago is at 1 s. The duration check keeps an empty clip from a
    // division by zero in fmod.
    return v->loop && v->clip->duration() > 0 ? std::fmod(t, v->clip->duration()) : t;
}

float RecordingAudioBackend::effectiveVolume(int voice) const {
    const Voice* v = playingVoice(voice);
    return v ? v->volume * m_master : 0.0f;
}

int RecordingAudioBackend::playingCount() const {
    int n = 0;
    for (auto& [id, v] : m_voices) n += playingVoice(id) ? 1 : 0;
    return n;
}

} // namespace engine
