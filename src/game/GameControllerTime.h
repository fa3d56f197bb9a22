#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/GameModeController.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// The time-limit game: score as much as possible in 60 seconds of real time; after 30 s the
// hoop starts to move. When the time runs out a rewarded video buys 24 more seconds (as often
// as the player likes), with the hoop moving again 12 s later; giving up shows the result,
// pays score x 1.123 coins and updates the best time-limit score. Sits beside the session core.
class GameControllerTime : public GameModeController {
  public:
    static constexpr float PLAY_TIME = 60;
    static constexpr float MOVE_BASKET_AFTER = 30;
    static constexpr float BASKET_SPEED = 0.4f;
    static constexpr float REVIVE_TIME = 24;
    static constexpr float REVIVE_MOVE_BASKET_AFTER = 12;

    static GameControllerTime* instance;
    float timeLeft = PLAY_TIME;
    float moveBasketCd = MOVE_BASKET_AFTER;
    engine::Weak<engine::ui::Text> timeText;

    GameControllerTime();
    std::string typeName() const override { return "GameControllerTime"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void BallFail();
    void RefreshTime();

  protected:
    int bestScore() const override;
    void storeBestScore(int score) override;
    void onRevived() override;

  private:
    int ballInToken_ = 0;
    int failToken_ = 0;
};

}  // namespace quarzo
