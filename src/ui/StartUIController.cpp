/*
 * Runs the start menu: each button plays its sound, then loads a scene, opens a panel or calls the
 * SDK manager. While the menu exists, two static hooks in GameSDKManager lead back to it, one to
 * open the Facebook panel after a login and one to ask before quitting. The update follows the
 * presence of a host and passes the back key on. A play button leaves its choice in a static field
 * that outlives the scene change.
 */
#include "ui/StartUIController.h"

#include "ui/PanelConfirm.h"

#include "ads/AdController.h"
#include "audio/UISounds.h"
#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "social/GameSDKManager.h"
#include "ui/ZavGame.h"

namespace quarzo {

StartUIController* StartUIController::s_instance = nullptr;

namespace {

// A layer that is not set gives a log line instead of a failure, so its button still works as a
// plain click.
void showPanel(const engine::Weak<engine::GameObject>& panel, const char* what) {
    if (engine::GameObject* p = panel.get())
        p->setActive(true);
    else
        engine::logf("StartUIController: the {} panel is not part of this build yet", what);
}

}  // namespace

void StartUIController::awake() {
    s_instance = this;
    // The hooks are static and may be called at any time, so they look up s_instance at the call
    // instead of capturing this. After the menu has gone they find null and do nothing.
    GameSDKManager::onFacebookLogin = [] {
        if (s_instance)
            s_instance->ShowFacebookDialog();
    };
    GameSDKManager::onExitWithoutHost = [] {
        if (s_instance)
            s_instance->askToQuit();
    };
    // The panel may be active in the scene as loaded; it stays hidden until the settings button
    // shows it.
    if (engine::GameObject* p = settingLayer.get())
        p->setActive(false);
}

void StartUIController::onDestroy() {
    // When a newer menu has already woken, both the pointer and the hooks belong to it, and
    // clearing them here would cut it off.
    if (s_instance == this) {
        s_instance = nullptr;
        GameSDKManager::onFacebookLogin = nullptr;
        GameSDKManager::onExitWithoutHost = nullptr;
    }
}

void StartUIController::start() {
    if (ZavGameConfig::instance)
        engine().time().timeScale = ZavGameConfig::instance->gameTimeScale;
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayOutGame();
    if (AdController::instance)
        AdController::instance->ShowBanner();
    // Done once here as well, so the layout is settled without waiting for an update.
    showSocialButtonsWithHost();
}

void StartUIController::update() {
    showSocialButtonsWithHost();
    // The back key does not quit directly. It goes through ExitGame, which comes back through
    // onExitWithoutHost to askToQuit when no host takes it.
    if (engine().input().backKeyDown())
        GameSDKManager::ExitGame();
}

void StartUIController::showSocialButtonsWithHost() {
    // A host may join after the menu opened (a browser page's script): follow it.
    const bool host = GameSDKManager::HasHost();
    if (engine::GameObject* row = socialButtons.get(); row && row->activeSelf() != host)
        row->setActive(host);
    // Set on every update, so a position given to the menu body elsewhere does not last, x
    // included. With a drop of 120 the body sits at y -120 without a host and at 0 with one.
    if (engine::GameObject* body = menuBody.get())
        engine::ui::rectOf(*body).setAnchoredPosition({0, host ? 0 : -menuBodyDropWithoutSocial});
}

void StartUIController::askToQuit() {
    // One question at a time: a second back press while it is open does not stack another.
    if (PanelConfirm* open = quitConfirm_.get(); open && open->gameObject().activeSelf())
        return;
    // Reached when no dialog was made yet or the last one is gone or inactive; a new one is made
    // in each case.
    PanelConfirm* confirm = PanelConfirm::createInstance(nullptr);
    if (!confirm)
        return;
    confirm->setTitle("QUIT");
    confirm->setContent("Leave Quarzo?");
    confirm->gameObject().setActive(true);
    // The action captures the engine and not this, so it does not depend on the menu still being
    // there when the player confirms.
    engine::Engine* e = &engine();
    confirm->addConfirmAction([e] { e->requestQuit(0); });
    quitConfirm_ = confirm;
}

void StartUIController::playTime() {
    sounds::button();
    // The mode must be set before the scene is loaded, as nothing else carries the choice along.
    // The other two play buttons differ only in this value.
    ZavGame::playMode = ZavPlayMode::TIME;
    engine().scenes().loadScene("LoadingScene");
}

void StartUIController::playEndless() {
    sounds::button();
    ZavGame::playMode = ZavPlayMode::ENDLESS;
    engine().scenes().loadScene("LoadingScene");
}

void StartUIController::playStage() {
    sounds::button();
    ZavGame::playMode = ZavPlayMode::STAGE;
    engine().scenes().loadScene("LoadingScene");
}

void StartUIController::ballsBtnCallback() {
    sounds::button();
    // Looked up first, so that a missing scene leaves the player in the menu with a log line.
    if (!engine::SceneRegistry::global().find("BallScene")) {
        engine::log("StartUIController: the ball store is not part of this build yet");
        return;
    }
    engine().scenes().loadScene("BallScene");
}

void StartUIController::settingBtnCallback() {
    sounds::button();
    showPanel(settingLayer, "settings");
}

void StartUIController::rankBtnCallback() {
    sounds::button();
    showPanel(rankLayer, "leaderboard");
}

void StartUIController::shareBtnCallback() {
    sounds::button();
    GameSDKManager::GoogleShare();
}

void StartUIController::likeBtnCallback() {
    sounds::button();
    GameSDKManager::GoogleLike();
}

void StartUIController::FacebookBtnCallback() {
    sounds::button();
    // Without a login the dialog does not open here: the login is started, and the onFacebookLogin
    // hook set in awake opens the dialog later.
    if (GameSDKManager::GetFacebookLoginStatus())
        ShowFacebookDialog();
    else
        GameSDKManager::FacebookLogin();
}

void StartUIController::ShowFacebookDialog() {
    showPanel(facebookLayer, "Facebook");
}

void StartUIController::moreGameBtnCallback() {
    sounds::button();
}

void StartUIController::spinBtnCallback() {
    sounds::button();
}

}  // namespace quarzo
