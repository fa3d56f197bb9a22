#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

class GenericDictionary;

// Keeps the image on its own object on the player's avatar, as NickName does for the name:
// refreshed when enabled and on every "avatar_use" heard while enabled. An avatar without a
// sprite shows the image's own picture.
class AvatarImage : public engine::Component {
  public:
    std::string typeName() const override { return "AvatarImage"; }
    void onEnable() override;
    void onDisable() override;

    void Refresh();
    void NotifyAvatarUse(GenericDictionary* param);

    // "Sprites/avatars/" followed by the id: where every avatar's picture is loaded from.
    static std::string spritePath(int avatarId);
};

}  // namespace quarzo
