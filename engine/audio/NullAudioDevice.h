#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing, but keeps every voice's state and advances its position on tick, so sources
// behave as with real output (one-shots end, loops go on); records every call for tests.
class NullAudioDevice : public AudioDevice {
  public:
    enum class CallKind { Play, Change, Pause, Resume, Stop };
    struct Call {
        CallKind kind;
        VoiceId voice;
        std::string clip;  // the clip's name; empty for an unknown voice
        VoiceSettings settings;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;  // seconds into the clip
        bool paused = false;
    };

    std::string name() const override { return "silent output"; }
    VoiceId play(const std::shared_ptr<const AudioClip>& clip,
                 const VoiceSettings& settings) override;
    void change(VoiceId voice, const VoiceSettings& settings) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;
    void tick(double realSeconds) override;

    static constexpr std::size_t kCallsKept = 4096;
    // The latest calls, oldest first (at least kCallsKept / 2 of them once that many were made).
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Null once the voice has ended.
    const Voice* voice(VoiceId voice) const;
    // Voices playing or paused, oldest first.
    std::vector<VoiceId> liveVoices() const;

  private:
    void record(CallKind kind, VoiceId voice, const VoiceSettings& settings);

    std::map<VoiceId, Voice> voices_;
    std::vector<Call> calls_;
};

}  // namespace engine
