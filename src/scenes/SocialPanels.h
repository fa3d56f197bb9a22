#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The start menu's social panels, built hidden under `parent`: the Facebook panel (like, share,
// friends ranking), the friends-ranking panel it opens, and the Google panel.
struct SocialPanels {
    engine::GameObject* facebook = nullptr;
    engine::GameObject* ranking = nullptr;
    engine::GameObject* google = nullptr;

    static SocialPanels build(engine::GameObject& parent);
};

}  // namespace quarzo
