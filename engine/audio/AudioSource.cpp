/*
 * Turns a source's play, pause and setting calls into voice operations on the current device,
 * which is looked up afresh in each call. main_ is the voice of the source's own clip, 0 for none,
 * and oneShots_ holds the voices laid over it with their scales. The setters push new settings to
 * live voices at once, and ended one-shots are dropped lazily by forgetEnded().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    stop();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applySettings();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    applySettings();
}

// One-shots start with loop off and keep it off, so only the main voice is changed.
void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (main_ != 0)
        audio::device().change(main_, settingsFor(1.0f, loop_));
}

void AudioSource::play() {
    AudioDevice& device = audio::device();
    if (main_ != 0)
        device.stop(main_);
    // Cleared before the clip check, so play() without a clip still ends the earlier sound and
    // keeps no stale id.
    main_ = 0;
    if (!clip_) {
        logf("AudioSource.play on \"{}\" has no clip", gameObject().name());
        return;
    }
    if (paused_) {
        // A new play un-pauses the source, as it does in the engines this model follows.
        paused_ = false;
        // One-shots held by pause() must be resumed here, since unPause() returns early once
        // paused_ is false.
        for (const OneShot& shot : oneShots_)
            device.resume(shot.voice);
    }
    main_ = device.play(clip_, settingsFor(1.0f, loop_));
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        logf("AudioSource.playOneShot on \"{}\" was given no clip", gameObject().name());
        return;
    }
    forgetEnded();
    const VoiceId voice = audio::device().play(clip, settingsFor(volumeScale, false));
    if (voice == 0)
        return;
    // A device starts its voices playing, so a one-shot added to a paused source is held at once.
    if (paused_)
        audio::device().pause(voice);
    oneShots_.push_back({voice, volumeScale});
}

void AudioSource::pause() {
    paused_ = true;
    AudioDevice& device = audio::device();
    if (main_ != 0)
        device.pause(main_);
    for (const OneShot& shot : oneShots_)
        device.pause(shot.voice);
}

void AudioSource::unPause() {
    if (!paused_)
        return;
    paused_ = false;
    AudioDevice& device = audio::device();
    if (main_ != 0)
        device.resume(main_);
    for (const OneShot& shot : oneShots_)
        device.resume(shot.voice);
}

void AudioSource::stop() {
    AudioDevice& device = audio::device();
    if (main_ != 0)
        device.stop(main_);
    for (const OneShot& shot : oneShots_)
        device.stop(shot.voice);
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const AudioDevice& device = audio::device();
    if (main_ != 0 && device.state(main_) == VoiceState::Playing)
        return true;
    forgetEnded();
    for (const OneShot& shot : oneShots_)
        if (device.state(shot.voice) == VoiceState::Playing)
            return true;
    return false;
}

// The gain may pass 1: volume 0.5 with scale 3 gives 1.5.
VoiceSettings AudioSource::settingsFor(float scale, bool loop) const {
    return {volume_ * scale, pitch_, loop};
}

void AudioSource::applySettings() {
    AudioDevice& device = audio::device();
    if (main_ != 0)
        device.change(main_, settingsFor(1.0f, loop_));
    forgetEnded();
    for (const OneShot& shot : oneShots_)
        device.change(shot.voice, settingsFor(shot.scale, false));
}

// Const, with oneShots_ mutable, so that isPlaying() can prune too. An ended main_ keeps its id,
// which the device then reports as Ended.
void AudioSource::forgetEnded() const {
    const AudioDevice& device = audio::device();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& shot) {
                                       return device.state(shot.voice) == VoiceState::Ended;
                                   }),
                    oneShots_.end());
}

}  // namespace engine
