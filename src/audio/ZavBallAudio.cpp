/*
 * Turns the ball's contact events into sound. awake() subscribes play() to ZavBall's OnContact,
 * and onDestroy() removes it by the stored token. A throw plays one fixed clip, while other
 * contacts choose a clip set from the sound controller and go through PlayRandomClip(), which
 * derives pitch and volume from the body's speed.
 */
#include "audio/ZavBallAudio.h"

#include <algorithm>

#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace quarzo {

namespace {
// Above this speed the contact sound no longer gets louder or lower.
constexpr float kSoundSpeedLimit = 15.0f;
}  // namespace

void ZavBallAudio::awake() {
    audioSource = getComponent<engine::AudioSource>();
    ball_ = getComponent<ZavBall>();
    if (ball_)
        token_ = ball_->OnContact.add([this](BallContact contact) { play(contact); });
}

void ZavBallAudio::onDestroy() {
    if (ball_)
        ball_->OnContact.remove(token_);
}

void ZavBallAudio::play(BallContact contact) {
    ZavSoundController* sounds = ZavSoundController::instance;
    if (contact == BallContact::Throw) {
        CheckAudioStatus();
        // The throw uses the clip at index 1, so the set needs at least two; with fewer the throw
        // is silent.
        if (audioSource && sounds && sounds->ballWoofs.size() >= 2)
            audioSource->playOneShot(sounds->ballWoofs[1], 1.0f);
        return;
    }
    if (!sounds)
        return;
    switch (contact) {
        case BallContact::Ring:
            PlayRandomClip(sounds->ballImpactRing);
            break;
        case BallContact::Floor:
            PlayRandomClip(sounds->ballImpactFloor);
            break;
        case BallContact::Board:
            PlayRandomClip(sounds->ballImpactSheet);
            break;
        case BallContact::Pole:
            PlayRandomClip(sounds->ballImpactPole);
            break;
        case BallContact::Net:
            PlayRandomClip(sounds->ballImpactNet);
            break;
        case BallContact::Throw:
            break;
    }
}

void ZavBallAudio::CheckAudioStatus() {
    if (audioSource)
        audioSource->setVolume(ZavGameConfig::IsAudioOn() ? 1.0f : 0.0f);
}

float ZavBallAudio::contactVolumeScale(float speed) {
    // Speed 4 gives a scale of 1, and the limit of 15 gives 3.75, so fast hits go well above 1.
    return std::clamp(speed, 0.0f, kSoundSpeedLimit) * 0.25f;
}

void ZavBallAudio::PlayRandomClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty())
        return;
    // The preference is read again for each contact, so a change in the settings applies from the
    // next sound on.
    CheckAudioStatus();
    if (!audioSource)
        return;
    const engine::Rigidbody* body = ball_ ? ball_->thisRigidbody : nullptr;
    const float speed =
        std::clamp(body ? glm::length(body->velocity()) : 0.0f, 0.0f, kSoundSpeedLimit);
    // Faster hits sound deeper: pitch is 1.15 at rest and 0.85 at the limit of 15. Without a body
    // the speed counts as 0.
    audioSource->setPitch(1.15f - speed / 50.0f);
    const auto& clip =
        clips[static_cast<size_t>(engine::Random::rangeInt(0, static_cast<int>(clips.size())))];
    audioSource->playOneShot(clip, contactVolumeScale(speed));
}

}  // namespace quarzo
