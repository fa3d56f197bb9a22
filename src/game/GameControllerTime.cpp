#include "game/GameControllerTime.h"

#include "ads/AdController.h"
#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/CoinReward.h"
#include "game/CounterText.h"
#include "game/GameController.h"
#include "game/ZavBall.h"
#include "online/EventController.h"
#include "ui/UiSounds.h"

namespace quarzo {

GameControllerTime* GameControllerTime::instance = nullptr;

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

void GameControllerTime::BallIn(int s) {
    if (GameController::instance)
        GameController::instance->BallIn(s);
}

void GameControllerTime::BallFail() {
    if (GameController::instance)
        ++GameController::instance->failCount;
}

void GameControllerTime::RefreshTime() {
    if (auto* text = timeText.get())
        text->setText(formatD3(static_cast<long long>(timeLeft)));
}

void GameControllerTime::GameOver() {
    GameController* game = GameController::instance;
    game->GameOver();
    game->StopMoveBasket();
    game->ResetBasketPos();
}

int GameControllerTime::CalCoinReward() {
    GameController::instance->coinReward = coinRewardForScore(GameController::instance->score);
    return GameController::instance->coinReward;
}

void GameControllerTime::GameEnd() {
    GameController* game = GameController::instance;
    if (!game || game->hasGameEnded())
        return;
    game->coinReward = CalCoinReward();
    game->GameEnd();
    DataPlayer& player = DataPlayer::getInstance();
    if (game->score >= player.getBestTimeMode())
        player.UpdateBestTimeMode(game->score);
    player.AddCoin(game->coinReward, BookingEventType::SINGLE_TIME, "");
}

void GameControllerTime::TouchQuitEarly() {
    sounds::button();
    GameEnd();
}

void GameControllerTime::PressReviveButton() {
    sounds::button();
    GameController* game = GameController::instance;
    if (EventController::instance)
        EventController::instance->rewardAdTouch(ad_key);
    AdController* ads = AdController::instance;
    if (!ads || !ads->isRewardedAdLoaded()) {
        ++game->reviveCant;
        if (EventController::instance)
            EventController::instance->rewardAdCantWatch(ad_key);
        return;
    }
    engine::Weak<GameControllerTime> self(this);
    ads->addRewardedAdOnUserEarnedReward([self] {
        if (auto* s = self.get())
            s->HandleRewardedAdWatchComplete();
    });
    ads->addRewardedAdOnAdClosed([self] {
        if (auto* s = self.get())
            s->HandleRewardedAdClosed();
    });
    ads->ShowRewardedAd();
    game->reviveCant = 0;
}

void GameControllerTime::PressGiveupButton() {
    sounds::button();
    if (GameController* game = GameController::instance)
        if (engine::GameObject* layer = game->reviveLayer.get())
            layer->setActive(false);
    GameEnd();
}

void GameControllerTime::HandleRewardedAdWatchComplete() {
    engine::log("ControllerTime.HandleRewardedAdWatchComplete event received");
    isRewardedAdFinished = true;
    if (EventController::instance)
        EventController::instance->rewardAdComplete(ad_key);
}

void GameControllerTime::HandleRewardedAdClosed() {
    engine::log("ControllerTime.HandleRewardedAdClosed event received");
    startTask(reviveLater());
}

engine::Task GameControllerTime::reviveLater() {
    co_await engine::waitSeconds(0.1);
    if (isRewardedAdFinished)
        DoRevive();
    isRewardedAdFinished = false;
}

void GameControllerTime::DoRevive() {
    GameController* game = GameController::instance;
    if (!game || game->hasGameEnded())
        return;
    game->Revive();
    ++game->reviveAd;  // every revive of this mode is paid by a rewarded video
    timeLeft = REVIVE_TIME;
    moveBasketCd = REVIVE_MOVE_BASKET_AFTER;
    RefreshTime();
}

}  // namespace quarzo
