#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/GameModeController.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// The endless game: a stock of 30 balls that every failed shot shrinks by one (ball-ins cost
// nothing); the hoop moves from the 21st throw. When the stock is empty a rewarded video buys
// 20 balls and a resting hoop for 20 throws; giving up shows the result, pays score x 1.123
// coins and updates the best endless ("arcade") score. Sits beside the session core.
class GameControllerEndless : public GameModeController {
  public:
    static constexpr int MOVE_BASKET_AFTER_THROWS = 20;
    static constexpr float BASKET_SPEED = 0.4f;
    static constexpr int REVIVE_BALLS = 20;

    static GameControllerEndless* instance;
    int InitialBalls = 30;
    int numBallsLeft = 30;
    int shootCountStatic = 0;
    engine::Weak<engine::ui::Text> ballCountText;

    GameControllerEndless();
    std::string typeName() const override { return "GameControllerEndless"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    void BallFail();
    void BallThrow();
    void RefreshBallCount();

  protected:
    int bestScore() const override;
    void storeBestScore(int score) override;
    void recordResult(GameController& game) override;
    void onRevived() override;

  private:
    int ballInToken_ = 0;
    int failToken_ = 0;
    int throwToken_ = 0;
};

}  // namespace quarzo
