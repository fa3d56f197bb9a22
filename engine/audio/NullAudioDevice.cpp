/*
 * Simulates playback: play() stores a voice, tick() advances its position by elapsed seconds times
 * pitch, and a voice that reaches its clip's end is erased, or wrapped when it loops. Voices are
 * kept in a map by id, and absence from it is what Ended means. Calls are logged through record()
 * even when they name an unknown voice.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace engine {

VoiceId NullAudioDevice::play(const std::shared_ptr<const AudioClip>& clip,
                              const VoiceSettings& settings) {
    if (!clip)
        return 0;
    const VoiceId id = newVoiceId();
    voices_[id] = Voice{clip, settings};
    record(CallKind::Play, id, settings);
    return id;
}

void NullAudioDevice::change(VoiceId voice, const VoiceSettings& settings) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.settings = settings;
    record(CallKind::Change, voice, settings);
}

void NullAudioDevice::pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = true;
    record(CallKind::Pause, voice, {});
}

void NullAudioDevice::resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = false;
    record(CallKind::Resume, voice, {});
}

void NullAudioDevice::stop(VoiceId voice) {
    // Recorded before the erase, because record() takes the clip's name from voices_.
    record(CallKind::Stop, voice, {});
    voices_.erase(voice);
}

VoiceState NullAudioDevice::state(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return VoiceState::Ended;
    return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

void NullAudioDevice::tick(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused)
            v.position += realSeconds * v.settings.pitch;
        const double length = v.clip->length();
        if (v.position >= length) {
            // A clip of zero length ends even when looping; fmod by 0 would turn the position into
            // NaN, and the voice would never end.
            if (!v.settings.loop || length <= 0.0) {
                it = voices_.erase(it);
                continue;
            }
            // Keeps the overshoot: a 2 s loop at 1.9 s, ticked by 0.3 s at pitch 1, goes on from
            // 0.2 s.
            v.position = std::fmod(v.position, length);
        }
        ++it;
    }
}

const NullAudioDevice::Voice* NullAudioDevice::voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// The map sorts by id and ids only grow, which gives the oldest-first order.
std::vector<VoiceId> NullAudioDevice::liveVoices() const {
    std::vector<VoiceId> out;
    for (const auto& [id, v] : voices_)
        out.push_back(id);
    return out;
}

void NullAudioDevice::record(CallKind kind, VoiceId voice, const VoiceSettings& settings) {
    // Headless games run for long: keep the latest calls only.
    if (calls_.size() >= kCallsKept)
        calls_.erase(calls_.begin(), calls_.begin() + kCallsKept / 2);
    auto it = voices_.find(voice);
    calls_.push_back(
        {kind, voice, it == voices_.end() ? std::string() : it->second.clip->name(), settings});
}

}  // namespace engine
