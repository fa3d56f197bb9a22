#include "game/GameControllerTime.h"

#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "game/GameController.h"
#include "game/ZavBall.h"

namespace quarzo {

GameControllerTime* GameControllerTime::instance = nullptr;

GameControllerTime::GameControllerTime()
    : GameModeController("time_mode", "ControllerTime", BookingEventType::SINGLE_TIME) {}

void GameControllerTime::awake() {
    instance = this;
    onMessage("DoStartGame", [this] { DoStartGame(); });
}

void GameControllerTime::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameControllerTime::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([this](int s) { BallIn(s); });
    failToken_ = ZavBall::OnFail.add([this] { BallFail(); });
}

void GameControllerTime::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
    ZavBall::OnFail.remove(failToken_);
}

void GameControllerTime::start() {
    gameConfig = ZavGameConfig::instance;
    GameController* game = GameController::instance;
    if (game)
        if (auto* best = game->bestText.get())
            best->setText(formatD3(DataPlayer::getInstance().getBestTimeMode()));
    timeLeft = PLAY_TIME;
    moveBasketCd = MOVE_BASKET_AFTER;
    RefreshTime();
    if (game)
        game->CountDown();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
}

void GameControllerTime::update() {
    GameController* game = GameController::instance;
    if (!game || game->gameStatus != Status_Normal)
        return;
    // The clock runs in real time, whatever the game's time scale.
    const float dt = engine::time().unscaledDeltaTime;
    // Both count-downs expire at or below zero: a frame that lands exactly on zero must end
    // them too, or the game would stand at "000" for ever.
    if (timeLeft > 0) {
        timeLeft -= dt;
        if (timeLeft <= 0) {
            timeLeft = 0;
            GameOver();
        }
    }
    if (moveBasketCd > 0) {
        moveBasketCd -= dt;
        if (moveBasketCd <= 0)
            game->StartMoveBasket(BASKET_SPEED);
    }
    RefreshTime();
}

void GameControllerTime::BallFail() {
    if (GameController::instance)
        ++GameController::instance->failCount;
}

void GameControllerTime::RefreshTime() {
    if (auto* text = timeText.get())
        text->setText(formatD3(static_cast<long long>(timeLeft)));
}

int GameControllerTime::bestScore() const {
    return DataPlayer::getInstance().getBestTimeMode();
}

void GameControllerTime::storeBestScore(int score) {
    DataPlayer::getInstance().UpdateBestTimeMode(score);
}

void GameControllerTime::onRevived() {
    timeLeft = REVIVE_TIME;
    moveBasketCd = REVIVE_MOVE_BASKET_AFTER;
    RefreshTime();
}

}  // namespace quarzo
