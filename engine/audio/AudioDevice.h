#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sound being played: an audio source's clip or one of its one-shots. 0 is no voice.
using VoiceId = std::uint64_t;

struct VoiceSettings {
    float gain = 1.0f;  // may exceed 1 (a one-shot's volume scale)
    float pitch = 1.0f;
    bool loop = false;
};

enum class VoiceState { Ended, Playing, Paused };

// The sound output. The engine talks to one device at a time (engine::audio::device()):
// OpenAL on a machine with sound, a silent recording one headless, in tests, or when no output
// opens. A voice that ends is forgotten by the device; asking about it again gives Ended, and
// operations on it do nothing.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;

    // Starts the clip from its beginning; 0 when it cannot be played.
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip,
                         const VoiceSettings& settings) = 0;
    virtual void change(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;

    // Gets a clip ready to start without delay (decoded and uploaded), ahead of its first play.
    // A device that only keeps time has nothing to do.
    virtual void prepare(const std::shared_ptr<const AudioClip>& /*clip*/) {}

    // Once a frame, with the real seconds since the last call: reclaims voices that ended.
    virtual void tick(double realSeconds) = 0;

  protected:
    // Voice ids are unique across devices, so a source holding an id from a replaced device
    // never touches a voice of the new one.
    static VoiceId newVoiceId();
};

}  // namespace engine
