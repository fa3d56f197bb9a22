#include "audio/ZavBmgController.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sim/GameSession.h"

namespace quarzo {

ZavBmgController* ZavBmgController::instance = nullptr;

namespace {
constexpr std::size_t kOutGameTrack = 0;
constexpr std::size_t kInGameTrack = 1;

}  // namespace

void ZavBmgController::awake() {
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    // Its own source, not the object's first one: the effects controller lives on the same object.
    audioSource = &gameObject().addComponent<engine::AudioSource>();
    audioSource->setVolume(kMusicVolume);
    loadClips();
    // Decoding a track costs tens of milliseconds: not before the first frame is out.
    firstPrepareFrame_ = engine().time().frameCount + 2;
}

void ZavBmgController::update() {
    if (prepared_ >= bmgClips.size() || engine().time().frameCount < firstPrepareFrame_)
        return;
    engine::audio::device().prepare(bmgClips[prepared_++]);
}

void ZavBmgController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ZavBmgController::loadClips() {
    bmgClips = {engine::ClipLoader::load("Music/menu_loop"),
                engine::ClipLoader::load("Music/game_loop")};
}

void ZavBmgController::PlayOutGame() {
    playTrack(kOutGameTrack);
}

void ZavBmgController::PlayInGame() {
    playTrack(kInGameTrack);
}

void ZavBmgController::playTrack(std::size_t index) {
    if (!audioSource || index >= bmgClips.size())
        return;
    const auto& track = bmgClips[index];
    // Moving between menu scenes or replaying a game must not restart the music.
    if (audioSource->isPlaying() && audioSource->clip() == track)
        return;
    audioSource->stop();
    audioSource->setClip(track);
    audioSource->setLoop(true);
    audioSource->play();
}

void ZavBmgController::Stop() {
    if (audioSource)
        audioSource->stop();
}

void ZavBmgController::Pause() {
    if (audioSource)
        audioSource->pause();
}

void ZavBmgController::Resume() {
    if (!audioSource || audioSource->isPlaying())
        return;
    // In a game scene (its session is there) the in-game music, else the menu's.
    if (GameSession::instance)
        PlayInGame();
    else
        PlayOutGame();
}

}  // namespace quarzo
