#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on the current audio device: its own clip (play, looping or not) and any number
// of one-shots over it. Volume and pitch apply at once to everything the source is playing,
// one-shots included, so muting a source silences what already sounds on it. Disabling or
// destroying the source stops it.
class AudioSource : public Component {
  public:
    std::string typeName() const override { return "AudioSource"; }
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Takes effect at the next play(); what plays now goes on.
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    // Plays the clip from its beginning, replacing the source's earlier play.
    void play();
    // Plays `clip` once over whatever plays, at volume x volumeScale (the scale may exceed 1).
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Holds everything the source plays; unPause() continues it, play() starts over.
    void pause();
    void unPause();
    // Ends everything the source plays, one-shots included.
    void stop();
    // True while its clip or a one-shot is audible (not paused, not finished).
    bool isPlaying() const;

    void onDisable() override { stop(); }

  private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    VoiceSettings settingsFor(float scale, bool loop) const;
    void applySettings();
    void forgetEnded() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
