#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

class ZavUIManager;

// The settings panel: a scrim and a card titled "SETTINGS" with the PROFILE row (which opens
// the profile settings, built beside the panel), a MUSIC and a SOUND switch and a close
// button, driven by a ZavSettingController. The switches and the close
// button call `manager` (the scene's ZavUIManager; one is added to the panel when null). The
// panel fills the screen; show and hide its object.
struct SettingsPanelTemplate {
    static engine::GameObject& build(engine::GameObject* parent, ZavUIManager* manager = nullptr);
};

}  // namespace quarzo
