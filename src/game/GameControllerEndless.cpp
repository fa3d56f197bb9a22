#include "game/GameControllerEndless.h"

#include <algorithm>

#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "game/GameController.h"
#include "game/ZavBall.h"

namespace quarzo {

GameControllerEndless* GameControllerEndless::instance = nullptr;

GameControllerEndless::GameControllerEndless()
    : GameModeController("endless", "ControllerEndless", BookingEventType::SINGLE_ARCADE) {}

void GameControllerEndless::awake() {
    instance = this;
    numBallsLeft = InitialBalls;
    onMessage("DoStartGame", [this] { DoStartGame(); });
}

void GameControllerEndless::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameControllerEndless::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([this](int s) { BallIn(s); });
    failToken_ = ZavBall::OnFail.add([this] { BallFail(); });
    throwToken_ = ZavBall::OnThrow.add([this] { BallThrow(); });
}

void GameControllerEndless::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
    ZavBall::OnFail.remove(failToken_);
    ZavBall::OnThrow.remove(throwToken_);
}

void GameControllerEndless::start() {
    gameConfig = ZavGameConfig::instance;
    GameController* game = GameController::instance;
    if (game)
        if (auto* best = game->bestText.get())
            best->setText(formatD3(DataPlayer::getInstance().getBestArcade()));
    RefreshBallCount();
    if (game)
        game->CountDown();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
}

void GameControllerEndless::BallFail() {
    GameController* game = GameController::instance;
    if (!game)
        return;
    ++game->failCount;
    numBallsLeft = std::max(numBallsLeft - 1, 0);
    RefreshBallCount();
    // Fails of balls still rolling after the game is over change only the counters.
    if (numBallsLeft <= 0 && game->gameStatus != Status_End)
        GameOver();
}

void GameControllerEndless::BallThrow() {
    ++shootCountStatic;
    if (shootCountStatic > MOVE_BASKET_AFTER_THROWS && GameController::instance)
        GameController::instance->StartMoveBasket(BASKET_SPEED);
}

void GameControllerEndless::RefreshBallCount() {
    if (auto* text = ballCountText.get())
        text->setText(formatD3(numBallsLeft));
}

int GameControllerEndless::bestScore() const {
    return DataPlayer::getInstance().getBestArcade();
}

void GameControllerEndless::storeBestScore(int score) {
    DataPlayer::getInstance().UpdateBestArcade(score);
}

void GameControllerEndless::recordResult(GameController& game) {
    game.remain = numBallsLeft;
}

void GameControllerEndless::onRevived() {
    numBallsLeft = REVIVE_BALLS;
    shootCountStatic = 0;
    RefreshBallCount();
}

}  // namespace quarzo
