#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class PanelConfirm;

// The start menu: the three play buttons, the ball store, settings, leaderboard and the social
// buttons. Every button operation plays the button sound first.
class StartUIController : public engine::Component {
  public:
    static StartUIController* s_instance;

    engine::Weak<engine::GameObject> settingLayer;
    engine::Weak<engine::GameObject> ballLayer;
    engine::Weak<engine::GameObject> rankLayer;
    engine::Weak<engine::GameObject> googleLayer;
    engine::Weak<engine::GameObject> facebookLayer;
    // The like, share and friends buttons: shown only while a host can act on them.
    engine::Weak<engine::GameObject> socialButtons;
    // The menu above them, lowered by this much while they are hidden (optional).
    engine::Weak<engine::GameObject> menuBody;
    float menuBodyDropWithoutSocial = 0;

    std::string typeName() const override { return "StartUIController"; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void playTime();
    void playEndless();
    void playStage();
    void ballsBtnCallback();
    void settingBtnCallback();
    void rankBtnCallback();
    void shareBtnCallback();
    void likeBtnCallback();
    void FacebookBtnCallback();
    void ShowFacebookDialog();
    // The back key where no native host answers "exitGame": asks, then quits.
    void askToQuit();
    void moreGameBtnCallback();
    void spinBtnCallback();

  private:
    void showSocialButtonsWithHost();

    engine::Weak<PanelConfirm> quitConfirm_;
};

}  // namespace quarzo
