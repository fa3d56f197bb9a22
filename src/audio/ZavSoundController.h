#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quarzo {

// Plays the game's short effects (clicks, count-down, results) on its own audio source and
// holds the clip sets that the ball and the power shooter play on their own sources.
// A persistent singleton on the "Global" object: a later instance destroys its own object.
class ZavSoundController : public engine::Component {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // Impact sets that the ball picks from at random by what it hits.
    std::vector<Clip> ballImpactFloor;
    std::vector<Clip> ballImpactNet;
    std::vector<Clip> ballImpactRing;
    std::vector<Clip> ballImpactSheet;
    std::vector<Clip> ballImpactPole;
    // Throw sounds; the ball plays the second one.
    std::vector<Clip> ballWoofs;
    Clip ballInWind;
    Clip goal;
    Clip goalClear;
    Clip goalClearSpecial;
    Clip bonusOpen;  // held for the scenes, never played here
    Clip newRecord;
    Clip gameOver;
    Clip passLevel;
    Clip button;
    Clip countDown;
    Clip readyGo;
    Clip getCoins;

    static ZavSoundController* instance;
    // The controller's own source; every effect plays on it.
    engine::AudioSource* thisAudio = nullptr;

    std::string typeName() const override { return "ZavSoundController"; }
    void awake() override;
    void onDestroy() override;

    // Each applies the effects preference, then plays its clip once on thisAudio, over
    // whatever already plays there.
    void playButton();
    void playReadyGo();
    void playGameOver();
    void playPassLevel();
    void playGoal();
    void playCountDown();
    void playClearGoal();
    void playClearSpecialGoal();
    void playNewRecord();
    void playGetCoins();

    // Loops the flight sound unless thisAudio is already playing.
    void playBallInWind();
    void Stop();
    void Pause();   // mutes thisAudio
    void Resume();  // unmutes thisAudio
    // Resume() when effects are on, else Pause().
    void CheckAudioStatus();

    // Fills the clip references from the app's resources ("Sounds/..."); creation does it.
    void loadClips();

  private:
    void playEffect(const Clip& clip);
};

}  // namespace quarzo
