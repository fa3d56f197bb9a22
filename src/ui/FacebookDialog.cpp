/*
 * Passes the panel's buttons on to GameSDKManager after the button sound; the ranking and close
 * buttons only switch objects on and off.
 */
#include "ui/FacebookDialog.h"

#include "audio/UISounds.h"
#include "engine/core/GameObject.h"
#include "social/GameSDKManager.h"

namespace quarzo {

void FacebookDialog::onEnable() {
    GameSDKManager::FacebookGetFriendsScore();
}

void FacebookDialog::LikeBtnCallback() {
    sounds::button();
    GameSDKManager::FacebookLike();
}

void FacebookDialog::ShareBtnCallback() {
    sounds::button();
    GameSDKManager::FacebookShare();
}

void FacebookDialog::RankBtnCallback() {
    sounds::button();
    // The layer must not sit under this panel's object, which is switched off next.
    if (engine::GameObject* ranking = facebookRankingLayer.get())
        ranking->setActive(true);
    gameObject().setActive(false);
}

void FacebookDialog::CloseBtnCallback() {
    sounds::button();
    gameObject().setActive(false);
}

}  // namespace quarzo
