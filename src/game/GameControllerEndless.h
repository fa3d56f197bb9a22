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

// The endless game: a stock of 30 balls that every failed shot shrinks by one (ball-ins cost
// nothing); the hoop moves from the 21st throw. When the stock is empty a rewarded video buys
// 20 balls and a resting hoop for 20 throws; giving up shows the result, pays score x 1.123
// coins and updates the best endless ("arcade") score. Sits beside the session core.
class GameControllerEndless : public engine::Component {
  public:
    static constexpr int MOVE_BASKET_AFTER_THROWS = 20;
    static constexpr float BASKET_SPEED = 0.4f;
    static constexpr int REVIVE_BALLS = 20;

    ZavGameConfig* gameConfig = nullptr;
    static GameControllerEndless* instance;
    int InitialBalls = 30;
    int numBallsLeft = 30;
    int shootCountStatic = 0;
    engine::Weak<engine::ui::Text> ballCountText;
    std::string ad_key = "endless";
    bool isRewardedAdFinished = false;

    std::string typeName() const override { return "GameControllerEndless"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    void BallIn(int s);
    void BallFail();
    void BallThrow();
    void RefreshBallCount();
    void DoStartGame() {}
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
    int throwToken_ = 0;
};

}  // namespace quarzo
