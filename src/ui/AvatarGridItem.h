#pragma once
#include <optional>
#include <string>

#include "ads/RewardedVideoCaller.h"
#include "config/AvatarConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

namespace quarzo {

class GenericDictionary;

// One avatar of the profile settings' grid. A tap chooses it: no avatar is ever locked,
// whatever price the configuration gives it. Its mark follows the avatar in use through
// "avatar_use". It also offers the avatar-unlock video ("shop_avatars_unlock"), which grants
// nothing but a message, as nothing is locked.
class AvatarGridItem : public engine::Component, public RewardedVideoCaller {
  public:
    static constexpr const char* AD_KEY = "shop_avatars_unlock";
    static constexpr const char* AD_NOT_LOADED_TEXT = "Trying to find Ad";
    static constexpr const char* UNLOCKED_TEXT = "Avatars Unlocked";

    engine::Weak<engine::ui::Image> imageIcon;
    engine::Weak<engine::ui::Image> selectImage;  // its object marks the avatar in use
    bool isInUsing = false;
    std::optional<AvatarConfig> avatarCfg;

    AvatarGridItem();
    std::string typeName() const override { return "AvatarGridItem"; }
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void initGrid(int cfgId);
    void UpdateStatus();
    void SetInUse(bool isUse);
    // A tap on the cell: the button sound, then this avatar in use unless it already is.
    void Use();
    void watchAd();
    void NotifyUse(GenericDictionary* param);

    // "Avatar_" followed by the id: the name initGrid gives the cell.
    static std::string cellName(int avatarId);

  protected:
    void grantReward() override;
};

}  // namespace quarzo
