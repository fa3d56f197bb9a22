/*
 * Subscribes to the player's release event while the component lives and plays a random throw
 * sound on the released ball's own source.
 */
#include "audio/PowerShotAudio.h"

#include "audio/ZavSoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "sim/Player.h"

namespace quarzo {

void PowerShotAudio::awake() {
    player_ = getComponent<Player>();
    if (!player_)
        return;
    // The handler captures nothing and looks up the sound controller at each release, so it holds
    // no pointer that could go stale.
    token_ = player_->OnRelease.add([](engine::GameObject& ball) {
        ZavSoundController* sounds = ZavSoundController::instance;
        auto* source = ball.getComponent<engine::AudioSource>();
        if (!sounds || !source || sounds->ballWoofs.empty())
            return;
        const int pick = engine::Random::rangeInt(0, static_cast<int>(sounds->ballWoofs.size()));
        source->playOneShot(sounds->ballWoofs[static_cast<size_t>(pick)], 1.0f);
    });
}

void PowerShotAudio::onDestroy() {
    if (player_)
        player_->OnRelease.remove(token_);
}

}  // namespace quarzo
