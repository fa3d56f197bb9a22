/*
 * Asks DataPlayer for the current avatar id on each refresh and loads the matching sprite; the
 * notification only says that something changed, as its parameter is not read. onEnable and
 * NotifyAvatarUse therefore end in the same Refresh.
 */
#include "ui/AvatarImage.h"

#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"

namespace quarzo {

std::string AvatarImage::spritePath(int avatarId) {
    return "Sprites/avatars/" + std::to_string(avatarId);
}

void AvatarImage::onEnable() {
    NotificationCenter::getInstance().Register(NotificationCenter::AVATAR_USE,
                                               DelegateNoti(this, &AvatarImage::NotifyAvatarUse));
    // Catches up with a choice made while the object was disabled, when no notification reached
    // it.
    Refresh();
}

void AvatarImage::onDisable() {
    NotificationCenter::getInstance().UnRegister(NotificationCenter::AVATAR_USE,
                                                 DelegateNoti(this, &AvatarImage::NotifyAvatarUse));
}

void AvatarImage::Refresh() {
    auto* image = gameObject().getComponent<engine::ui::Image>();
    if (!image)
        return;
    // A missing sprite gives an empty override: the image shows the picture it was made with.
    image->overrideSprite = engine::ui::loadSprite(spritePath(DataPlayer::getInstance().Avatar()));
}

void AvatarImage::NotifyAvatarUse(GenericDictionary*) {
    Refresh();
}

}  // namespace quarzo
