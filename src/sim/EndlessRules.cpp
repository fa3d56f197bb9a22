/*
 * Turns ball events into the course of the endless game: a fail shrinks the stock and may end
 * play, a throw advances the count that sets the hoop moving. The handlers stay attached between
 * onEnable and onDisable, and look up the current session when an event arrives.
 */
#include "sim/EndlessRules.h"

#include <algorithm>

#include "sim/GameSession.h"
#include "sim/ZavBall.h"

namespace quarzo {

void EndlessRules::awake() {
    numBallsLeft = InitialBalls;
}

void EndlessRules::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([](int s) {
        if (GameSession::instance)
            GameSession::instance->BallIn(s);
    });
    failToken_ = ZavBall::OnFail.add([this] { BallFail(); });
    throwToken_ = ZavBall::OnThrow.add([this] { BallThrow(); });
}

void EndlessRules::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
    // This handler and the next hold this, so they must come off before the component goes away.
    ZavBall::OnFail.remove(failToken_);
    ZavBall::OnThrow.remove(throwToken_);
}

void EndlessRules::start() {
    onBallsChanged();
    if (GameSession::instance)
        GameSession::instance->CountDown();
}

void EndlessRules::BallFail() {
    GameSession* game = GameSession::instance;
    if (!game)
        return;
    ++game->failCount;
    numBallsLeft = std::max(numBallsLeft - 1, 0);
    onBallsChanged();
    // Fails of balls still rolling after the game is over change only the counters.
    if (numBallsLeft <= 0 && game->gameStatus != Status_End)
        game->EndPlay();
}

void EndlessRules::BallThrow() {
    ++shootCountStatic;
    // The 21st throw is the first to pass; on later ones StartMoveBasket returns early while the
    // hoop moves.
    if (shootCountStatic > MOVE_BASKET_AFTER_THROWS && GameSession::instance)
        GameSession::instance->StartMoveBasket(BASKET_SPEED);
}

void EndlessRules::Revived() {
    numBallsLeft = REVIVE_BALLS;
    // EndPlay has stopped the hoop, and counting from zero keeps it still for 20 more throws.
    shootCountStatic = 0;
    onBallsChanged();
}

}  // namespace quarzo
