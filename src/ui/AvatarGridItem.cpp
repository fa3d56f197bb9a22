/*
 * Ties one grid cell to an avatar and keeps its mark in step with the player's saved choice. A tap
 * saves the avatar and sends AVATAR_USE; every enabled cell then compares its own id with the
 * saved one, so the old mark goes out as the new one lights up. The cells need not know each
 * other.
 */
#include "ui/AvatarGridItem.h"

#include "audio/ZavSoundController.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"
#include "ui/AvatarImage.h"
#include "ui/UIController.h"

namespace quarzo {

namespace {
// Seconds the "no video" message stays before it closes itself.
constexpr int kNoVideoMessageSeconds = 2;
}  // namespace

AvatarGridItem::AvatarGridItem() : RewardedVideoCaller(*this, AD_KEY, "ShopAvatars") {}

void AvatarGridItem::start() {
    // Needs the avatar from initGrid, so that has to run before start; otherwise the template's
    // picture stays.
    if (engine::ui::Image* icon = imageIcon.get(); icon && avatarCfg)
        icon->overrideSprite = engine::ui::loadSprite(AvatarImage::spritePath(avatarCfg->id));
}

void AvatarGridItem::onEnable() {
    NotificationCenter::getInstance().Register(NotificationCenter::AVATAR_USE,
                                               DelegateNoti(this, &AvatarGridItem::NotifyUse));
}

void AvatarGridItem::onDisable() {
    // Builds a delegate from the same object and method as onEnable, so that the registration can
    // be matched and removed.
    NotificationCenter::getInstance().UnRegister(NotificationCenter::AVATAR_USE,
                                                 DelegateNoti(this, &AvatarGridItem::NotifyUse));
}

void AvatarGridItem::initGrid(int cfgId) {
    // Named after its avatar, so a cell can be found by it.
    gameObject().setName(cellName(cfgId));
    // Without a config the avatar stays empty, so the cell is never marked and Use stops after the
    // sound.
    avatarCfg =
        ZavGameConfig::instance ? ZavGameConfig::instance->GetAvatarCfg(cfgId) : std::nullopt;
    UpdateStatus();
}

std::string AvatarGridItem::cellName(int avatarId) {
    return "Avatar_" + std::to_string(avatarId);
}

void AvatarGridItem::UpdateStatus() {
    SetInUse(avatarCfg && DataPlayer::getInstance().Avatar() == avatarCfg->id);
}

void AvatarGridItem::SetInUse(bool isUse) {
    isInUsing = isUse;
    if (engine::ui::Image* mark = selectImage.get())
        mark->gameObject().setActive(isUse);
}

void AvatarGridItem::Use() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playButton();
    // Tapping the avatar already in use plays the sound but neither saves nor notifies.
    if (isInUsing || !avatarCfg)
        return;
    // Must come before Notify, because the cells read the saved avatar when they are told.
    DataPlayer::getInstance().setAvatar(avatarCfg->id);
    GenericDictionary param;
    param.Add("id", avatarCfg->id);
    // The parameters are a local object, so receivers must not keep the pointer.
    NotificationCenter::getInstance().Notify(NotificationCenter::AVATAR_USE, &param);
}

void AvatarGridItem::watchAd() {
    engine::log("ShopAvatars.watchAd");
    if (!showRewardedVideo() && UIController::instance)
        UIController::instance->ShowMsgDialog(AD_NOT_LOADED_TEXT, kNoVideoMessageSeconds);
}

void AvatarGridItem::grantReward() {
    if (UIController::instance)
        UIController::instance->ShowMsgDialog(UNLOCKED_TEXT, 0);
    UpdateStatus();
}

void AvatarGridItem::NotifyUse(GenericDictionary*) {
    UpdateStatus();
}

}  // namespace quarzo
