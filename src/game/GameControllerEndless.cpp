#include "game/GameControllerEndless.h"

#include <algorithm>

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

GameControllerEndless* GameControllerEndless::instance = nullptr;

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

void GameControllerEndless::BallIn(int s) {
    if (GameController::instance)
        GameController::instance->BallIn(s);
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

void GameControllerEndless::GameOver() {
    GameController* game = GameController::instance;
    game->GameOver();
    game->StopMoveBasket();
    game->ResetBasketPos();
}

int GameControllerEndless::CalCoinReward() {
    GameController::instance->coinReward = coinRewardForScore(GameController::instance->score);
    return GameController::instance->coinReward;
}

void GameControllerEndless::GameEnd() {
    GameController* game = GameController::instance;
    if (!game || game->hasGameEnded())
        return;
    game->coinReward = CalCoinReward();
    game->remain = numBallsLeft;
    game->GameEnd();
    DataPlayer& player = DataPlayer::getInstance();
    if (game->score >= player.getBestArcade())
        player.UpdateBestArcade(game->score);
    player.AddCoin(game->coinReward, BookingEventType::SINGLE_ARCADE, "");
}

void GameControllerEndless::TouchQuitEarly() {
    sounds::button();
    GameEnd();
}

void GameControllerEndless::PressReviveButton() {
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
    engine::Weak<GameControllerEndless> self(this);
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

void GameControllerEndless::PressGiveupButton() {
    sounds::button();
    if (GameController* game = GameController::instance)
        if (engine::GameObject* layer = game->reviveLayer.get())
            layer->setActive(false);
    GameEnd();
}

void GameControllerEndless::HandleRewardedAdWatchComplete() {
    engine::log("ControllerEndless.HandleRewardedAdWatchComplete event received");
    isRewardedAdFinished = true;
    if (EventController::instance)
        EventController::instance->rewardAdComplete(ad_key);
}

void GameControllerEndless::HandleRewardedAdClosed() {
    engine::log("ControllerEndless.HandleRewardedAdClosed event received");
    startTask(reviveLater());
}

engine::Task GameControllerEndless::reviveLater() {
    co_await engine::waitSeconds(0.1);
    if (isRewardedAdFinished)
        DoRevive();
    isRewardedAdFinished = false;
}

void GameControllerEndless::DoRevive() {
    GameController* game = GameController::instance;
    if (!game || game->hasGameEnded())
        return;
    game->Revive();
    ++game->reviveAd;  // every revive of this mode is paid by a rewarded video
    numBallsLeft = REVIVE_BALLS;
    shootCountStatic = 0;
    RefreshBallCount();
}

}  // namespace quarzo
