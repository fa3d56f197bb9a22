/*
 * Loads the game's effect clips once and plays them on a single audio source owned by this
 * controller. The play methods for short effects go through playEffect(), which first sets the
 * source's volume from the effects preference. The looping flight sound shares that source as its
 * assigned clip, so muting or stopping the source affects it as well as the short effects.
 */
#include "audio/ZavSoundController.h"

#include <fmt/format.h>

#include "config/ZavGameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/GameObject.h"

namespace quarzo {

ZavSoundController* ZavSoundController::instance = nullptr;

namespace {

// "Sounds/<stem>_1" to "Sounds/<stem>_<count>"; a clip that fails to load is left out.
std::vector<ZavSoundController::Clip> clipSet(const char* stem, int count) {
    std::vector<ZavSoundController::Clip> clips;
    // Numbering starts at 1, so ("net", 3) asks for net_1 to net_3. A failed load shifts the later
    // clips down: without woof_1, woof_2 ends up at index 0.
    for (int i = 1; i <= count; ++i)
        if (auto clip = engine::ClipLoader::load(fmt::format("Sounds/{}_{}", stem, i)))
            clips.push_back(std::move(clip));
    return clips;
}

// Unlike clipSet, this hands back whatever the loader returned, so a member filled from it can be
// null.
ZavSoundController::Clip clip(const char* name) {
    return engine::ClipLoader::load(fmt::format("Sounds/{}", name));
}

}  // namespace

void ZavSoundController::awake() {
    // The duplicate returns before it adds a source or loads clips, and instance keeps pointing at
    // the first controller.
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    // Its own source, not the object's first one: the music controller lives on the same object.
    thisAudio = &gameObject().addComponent<engine::AudioSource>();
    loadClips();
}

void ZavSoundController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ZavSoundController::loadClips() {
    ballImpactFloor = clipSet("floor", 4);
    ballImpactNet = clipSet("net", 3);
    ballImpactRing = clipSet("ring", 4);
    ballImpactSheet = clipSet("board", 3);
    ballImpactPole = clipSet("pole", 3);
    ballWoofs = clipSet("woof", 2);
    ballInWind = clip("ball_in_wind");
    goal = clip("goal");
    goalClear = clip("goal_clear");
    goalClearSpecial = clip("goal_clear_special");
    bonusOpen = clip("bonus_open");
    newRecord = clip("new_record");
    gameOver = clip("game_over");
    passLevel = clip("pass_level");
    button = clip("button");
    countDown = clip("count_down");
    readyGo = clip("ready_go");
    getCoins = clip("get_coins");
}

void ZavSoundController::playButton() {
    playEffect(button);
}
void ZavSoundController::playReadyGo() {
    playEffect(readyGo);
}
void ZavSoundController::playGameOver() {
    playEffect(gameOver);
}
void ZavSoundController::playPassLevel() {
    playEffect(passLevel);
}
void ZavSoundController::playGoal() {
    playEffect(goal);
}
void ZavSoundController::playCountDown() {
    playEffect(countDown);
}
void ZavSoundController::playClearGoal() {
    playEffect(goalClear);
}
void ZavSoundController::playClearSpecialGoal() {
    playEffect(goalClearSpecial);
}
void ZavSoundController::playNewRecord() {
    playEffect(newRecord);
}
void ZavSoundController::playGetCoins() {
    playEffect(getCoins);
}

void ZavSoundController::playEffect(const Clip& clip) {
    // This runs before the clip starts, so with effects off it plays at volume 0.
    CheckAudioStatus();
    if (thisAudio)
        thisAudio->playOneShot(clip);
}

void ZavSoundController::playBallInWind() {
    CheckAudioStatus();
    // Calling this repeatedly during a flight does not restart the loop.
    if (!thisAudio || thisAudio->isPlaying())
        return;
    thisAudio->setClip(ballInWind);
    thisAudio->setLoop(true);
    thisAudio->play();
}

void ZavSoundController::Stop() {
    if (!thisAudio || !thisAudio->isPlaying())
        return;
    thisAudio->stop();
    // Clearing the clip and the loop flag undoes what playBallInWind() set, so the flight sound
    // does not stay assigned to the shared source.
    thisAudio->setClip(nullptr);
    thisAudio->setLoop(false);
}

void ZavSoundController::Pause() {
    // Only the volume changes: the source is not halted, so a running loop goes on silently and
    // Resume() makes it audible at its current position.
    if (thisAudio)
        thisAudio->setVolume(0.0f);
}

void ZavSoundController::Resume() {
    if (thisAudio)
        thisAudio->setVolume(1.0f);
}

void ZavSoundController::CheckAudioStatus() {
    if (ZavGameConfig::IsAudioOn())
        Resume();
    else
        Pause();
}

}  // namespace quarzo
