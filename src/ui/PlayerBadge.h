#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace quarzo {

// Where the player's own avatar and nickname show outside the profile panel; both follow
// "avatar_use" and "change_nickname".
struct PlayerBadge {
    static constexpr const char* MENU_CHIP = "PlayerChip";
    static constexpr const char* SETTINGS_ENTRY = "ProfileButton";

    // A pill with the avatar and the nickname, placed by the caller.
    static engine::GameObject& menuChip(engine::GameObject& parent);
    // The settings panel's PROFILE row, `size` at `position` in `card`. It builds the profile
    // panel beside `settings`; a tap hides `settings` and opens the panel, whose close brings
    // `settings` back.
    static engine::GameObject& settingsEntry(engine::GameObject& card, glm::vec2 size,
                                             glm::vec2 position, engine::GameObject& settings);
};

}  // namespace quarzo
