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

// Plays one looping music track on its own audio source: the out-of-game track in the menus,
// the in-game track during a game. A persistent singleton on the "Global" object.
class ZavBmgController : public engine::Component {
  public:
    // The music's source volume: the loops sit about 6 LU under the effects (which play at
    // volume 1), so every throw, contact and chime stands out over them.
    static constexpr float kMusicVolume = 0.47f;

    static ZavBmgController* instance;
    // Index 0: the out-of-game track; index 1: the in-game track.
    std::vector<std::shared_ptr<engine::AudioClip>> bmgClips;
    engine::AudioSource* audioSource = nullptr;

    std::string typeName() const override { return "ZavBmgController"; }
    void awake() override;
    void onDestroy() override;
    // After the first frame, one track a frame: gets the tracks ready to play at once.
    void update() override;

    // Each does nothing while its own track is already playing; otherwise it starts that track
    // from the beginning, looping.
    void PlayOutGame();
    void PlayInGame();
    void Stop();
    void Pause();
    // Unless the source is playing: the in-game track when a game's session core is in the
    // loaded scene, else the out-of-game track, from its beginning.
    void Resume();

    // Fills bmgClips from the app's resources ("Music/menu_loop", "Music/game_loop"); creation
    // does it. A clip reads only its file's header here; its samples decode when the device
    // prepares or first plays it.
    void loadClips();

  private:
    void playTrack(std::size_t index);
    long long firstPrepareFrame_ = 0;
    std::size_t prepared_ = 0;
};

}  // namespace quarzo
