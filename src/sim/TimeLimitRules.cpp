#include "sim/TimeLimitRules.h"

#include "engine/core/Engine.h"
#include "sim/GameSession.h"
#include "sim/ZavBall.h"

namespace quarzo {

void TimeLimitRules::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([](int s) {
        if (GameSession::instance)
            GameSession::instance->BallIn(s);
    });
    failToken_ = ZavBall::OnFail.add([this] { BallFail(); });
}

void TimeLimitRules::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
    ZavBall::OnFail.remove(failToken_);
}

void TimeLimitRules::start() {
    timeLeft = PLAY_TIME;
    moveBasketCd = MOVE_BASKET_AFTER;
    onTimeChanged();
    if (GameSession::instance)
        GameSession::instance->CountDown();
}

void TimeLimitRules::update() {
    GameSession* game = GameSession::instance;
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
            game->EndPlay();
        }
    }
    if (moveBasketCd > 0) {
        moveBasketCd -= dt;
        if (moveBasketCd <= 0)
            game->StartMoveBasket(BASKET_SPEED);
    }
    onTimeChanged();
}

void TimeLimitRules::BallFail() {
    if (GameSession::instance)
        ++GameSession::instance->failCount;
}

void TimeLimitRules::Revived() {
    timeLeft = REVIVE_TIME;
    moveBasketCd = REVIVE_MOVE_BASKET_AFTER;
    onTimeChanged();
}

}  // namespace quarzo
