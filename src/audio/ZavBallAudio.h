#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sim/ZavBall.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quarzo {

// The sounds of one basketball, on the ball beside ZavBall: the throw's whoosh and a contact
// sound for each part of the court it hits, whose pitch and loudness follow the ball's speed.
// It listens to the ball's contacts, so the rules of the ball know nothing of sound.
class ZavBallAudio : public engine::Component {
  public:
    engine::AudioSource* audioSource = nullptr;

    std::string typeName() const override { return "ZavBallAudio"; }
    void awake() override;
    void onDestroy() override;

    // Source volume 1 with the sound-effects preference on, else 0.
    void CheckAudioStatus();
    // The volume scale of a contact sound at the ball's speed: louder with speed, up to a limit.
    static float contactVolumeScale(float speed);

    // One clip of `clips` at random, pitched and scaled by the ball's speed; nothing when empty.
    void PlayRandomClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);

  private:
    void play(BallContact contact);

    ZavBall* ball_ = nullptr;
    int token_ = 0;
};

}  // namespace quarzo
