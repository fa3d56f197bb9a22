#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

class ZavGameConfig;

// The time-limit game: score as much as possible in 60 seconds of real time; after 30 s the
// hoop starts to move. When the time runs out a rewarded video buys 24 more seconds (as often
// as the player likes), with the hoop moving again 12 s later; giving up shows the result,
// pays score x 1.123 coins and updates the best time-limit score. Sits beside the session core.
class GameControllerTime : public engine::Component {
  public:
    static constexpr float PLAY_TIME = 60;
    static constexpr float MOVE_BASKET_AFTER = 30;
    static constexpr float BASKET_SPEED = 0.4f;
    static constexpr float REVIVE_TIME = 24;
    static constexpr float REVIVE_MOVE_BASKET_AFTER = 12;

    ZavGameConfig* gameConfig = nullptr;
    static GameControllerTime* instance;
    float timeLeft = PLAY_TIME;
    float moveBasketCd = MOVE_BASKET_AFTER;
    engine::Weak<engine::ui::Text> timeText;
    std::string ad_key = "time_mode";
    bool isRewardedAdFinished = false;

    std::string typeName() const override { return "GameControllerTime"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void BallIn(int s);
    void BallFail();
    void DoStartGame() {}
    void RefreshTime();
    void GameOver();
    void GameEnd();
    int CalCoinReward();
    void TouchQuitEarly();
    void PressReviveButton();
    void PressGiveupButton();
    void HandleRewardedAdWatchComplete();
    void HandleRewardedAdClosed();
    void DoRevive();

  private:
    engine::Task reviveLater();

    int ballInToken_ = 0;
    int failToken_ = 0;
};

}  // namespace quarzo
