/*
 * Plays the button sound on each tap, then hands like, share and ranking to GameSDKManager;
 * closing only hides the panel, so the same object can be shown again.
 */
#include "ui/GoogleDialog.h"

#include "audio/UISounds.h"
#include "engine/core/GameObject.h"
#include "social/GameSDKManager.h"

namespace quarzo {

void GoogleDialog::LikeBtnCallback() {
    sounds::button();
    GameSDKManager::GoogleLike();
}

void GoogleDialog::ShareBtnCallback() {
    sounds::button();
    GameSDKManager::GoogleShare();
}

void GoogleDialog::RankBtnCallback() {
    sounds::button();
    GameSDKManager::GoogleLB();
}

void GoogleDialog::CloseBtnCallback() {
    sounds::button();
    gameObject().setActive(false);
}

}  // namespace quarzo
