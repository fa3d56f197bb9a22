#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// Scene component behind the settings panel's widgets and the replay button: the music and
// effects switches, the click sound, closing a panel, replaying the scene.
class ZavUIManager : public engine::Component {
  public:
    std::string typeName() const override { return "ZavUIManager"; }

    void ButtonClick();
    // Slider callbacks: the value counts by truncation (0.9 is off); an unchanged value only
    // clicks, a change is stored and switches the music (or effects) at once.
    void MusicSetting(float val);
    void EffectSetting(float val);
    void closeDialog(engine::GameObject* panel);
    // Clicks, restores the game time scale and loads the active scene again.
    void ReplayBtnCallfun();
};

}  // namespace quarzo
