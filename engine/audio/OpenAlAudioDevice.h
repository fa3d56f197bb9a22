#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Output through OpenAL Soft: one AL source per voice (pooled), one AL buffer per clip, uploaded
// on first play and released once the clip is gone. Sounds are not positioned: every source is
// listener-relative at the origin, and distance attenuation is off.
class OpenAlAudioDevice : public AudioDevice {
  public:
    // Null, with `error` set, when no output device or context can be opened.
    static std::unique_ptr<OpenAlAudioDevice> open(std::string& error);
    ~OpenAlAudioDevice() override;

    std::string name() const override;
    VoiceId play(const std::shared_ptr<const AudioClip>& clip,
                 const VoiceSettings& settings) override;
    void change(VoiceId voice, const VoiceSettings& settings) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;
    void prepare(const std::shared_ptr<const AudioClip>& clip) override;
    void tick(double realSeconds) override;

    // The gain OpenAL mixes the voice with, after its AL_MAX_GAIN cap; -1 when the voice ended.
    float sourceGain(VoiceId voice) const;
    std::size_t uploadedClips() const;

  private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
