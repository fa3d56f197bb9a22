/*
 * Runs a single-player game on top of GameSession and ties it to the HUD, the overlays, the
 * attempt log, the ads and the coin payout. start() stamps the time and, for a positive level
 * code, opens a log row; GameEnd() completes that row and shows the result. The interstitial check
 * measures the session from the same stamp. Overlays, the score text and the controllers reached
 * through `instance` may be null, so they are tested before use.
 */
#include "game/GameController.h"

#include "ads/AdController.h"
#include "audio/UISounds.h"
#include "audio/ZavBmgController.h"
#include "common/LocalClock.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "online/BookingController.h"
#include "online/EventController.h"
#include "ui/UIController.h"

namespace quarzo {

GameController* GameController::instance = nullptr;

namespace {

// The minimum game length before the end-of-game interstitial check says yes.
constexpr int kInterstitialMinSession = 10;

EventController* events() {
    return EventController::instance;
}

}  // namespace

GameController::GameController() : RewardedVideoCaller(*this, "double_reward", "GameController") {}

void GameController::awake() {
    GameSession::awake();
    instance = this;
}

void GameController::onDestroy() {
    // Clears the pointer only if it is still this object's, so a controller that has already taken
    // over stays reachable.
    if (instance == this)
        instance = nullptr;
    GameSession::onDestroy();
}

void GameController::start() {
    gameConfig = ZavGameConfig::instance;
    GameSession::start();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
    beginTime = LocalClock::now();
    if (levelCode > 0) {
        if (events())
            events()->levelStart(levelCode);
        // With a level code of zero or less no row is inserted and the id stays 0, which makes
        // GameEnd() skip the statistics and the level reports.
        _tryId = DataLevelsTry::getInstance().Insert(levelCode);
    }
}

float GameController::playTimeScale() const {
    // The live instance, not the pointer kept at start: at teardown the configuration may be
    // gone before an overlay's onDisable resumes the game.
    const ZavGameConfig* config = ZavGameConfig::instance;
    return config ? config->gameTimeScale : 1.0f;
}

// The result tells the session whether there is an overlay to show; false means that nothing was
// activated.
bool GameController::showCountDown() {
    engine::GameObject* layer = countDownLayer.get();
    if (!layer)
        return false;
    layer->setActive(true);
    return true;
}

void GameController::RefreshScore() {
    if (auto* text = scoreText.get())
        text->setText(formatD3(score));
}

void GameController::onBasketMotion(bool moving) {
    if (engine::GameObject* light = flashLight.get())
        light->setActive(moving);
}

void GameController::showGameOver() {
    if (engine::GameObject* layer = reviveLayer.get())
        layer->setActive(true);
}

void GameController::hideGameOver() {
    if (engine::GameObject* layer = reviveLayer.get())
        layer->setActive(false);
}

bool GameController::GameEnd() {
    // Everything below depends on this call succeeding, so a repeated end neither rewrites the row
    // nor reports the level again.
    if (!EndSession())
        return false;
    if (_tryId > 0) {
        DataLevelsTry::Stats stat = GenStatistic();
        // Only a check: no ad is shown and no ad event is sent, but the resulting code is stored
        // with the game's statistics. A 9-second game, for instance, is stored as
        // INTER_SESSION_TOO_SHORT when ads are not removed and an ad controller exists.
        stat[STAT_INTER_AD] = std::to_string(_TryShowInterstitial(true, kInterstitialMinSession));
        DataLevelsTry::getInstance().UpdateResult(_tryId, 1, score, 0, coinReward, stat, "");
        if (BookingController::instance)
            BookingController::instance->TryReportLevel();
        if (events())
            events()->levelEnd(levelCode);
    }
    if (engine::GameObject* layer = overLayer.get())
        layer->setActive(true);
    if (AdController::instance)
        AdController::instance->TryShowInterstitial(false);
    return true;
}

void GameController::TouchQuit() {
    sounds::button();
    engine().scenes().loadScene("StartScene");
}

DataLevelsTry::Stats GameController::GenStatistic() const {
    DataLevelsTry::Stats stat;
    stat[STAT_BOOSTERS] = DataLevelsTry::boosterToStr(boosters);
    stat[STAT_REVIVE_NUM] = std::to_string(reviveNum);
    stat[STAT_REVIVE_AD] = std::to_string(reviveAd);
    stat[STAT_REVIVE_GEM] = std::to_string(reviveGem);
    stat[STAT_REVIVE_CANT] = std::to_string(reviveCant);
    stat[STAT_SHOOT] = std::to_string(shootCount);
    stat[STAT_GOAL] = std::to_string(fieldGoalCount);
    // Being optional, the value keeps "no stock in this mode" (no entry) apart from "no balls
    // left" (an entry of "0").
    if (remain)
        stat[STAT_REMAIN] = std::to_string(*remain);
    return stat;
}

// The first obstacle decides the code: removed ads, then no controller, then a short session;
// after that the ad controller's own answer is returned. Only a real attempt, not a check, is sent
// as an event.
int GameController::_TryShowInterstitial(bool onlyCheck, int minSessionLen) {
    if (DataPlayer::getInstance().IsRmAd())
        return AdController::INTER_REMOVED_ADS;
    if (!AdController::instance)
        return INTER_NO_AD_CONTROLLER;
    sessionLength = LocalClock::now() - beginTime;
    // The limit itself passes: with a minimum of 10, a session of exactly 10 seconds goes on to
    // the ad controller.
    if (sessionLength.totalSeconds() < minSessionLen)
        return INTER_SESSION_TOO_SHORT;
    const int res = AdController::instance->TryShowInterstitial(onlyCheck);
    if (!onlyCheck && events())
        events()->adInterLevelEnd(levelCode, res);
    return res;
}

void GameController::TryShowInterstitialAfter(float delay, int minSessionLen) {
    // The values are passed as parameters, not captured, because a coroutine copies its parameters
    // into its frame, while captures would vanish with this temporary lambda at the first
    // suspension.
    startTask([](GameController* self, float wait, int minLen) -> engine::Task {
        co_await engine::waitSeconds(wait);
        // The session length is measured after the wait, so the delay counts towards the minimum.
        self->TryShowInterstitial(minLen);
    }(this, delay, minSessionLen));
}

void GameController::WatchAdDoubleReward() {
    // Refused before the video starts, so the player does not watch one that would pay nothing.
    if (_doubleRewardPaid) {
        engine::log("GameController.WatchAdDoubleReward: already paid in this game");
        return;
    }
    showRewardedVideo();
}

void GameController::grantReward() {
    // Once per game: a second video after a paid one pays nothing.
    if (_doubleRewardPaid)
        return;
    // Set before the coins are added, so a call arriving during the payout already finds it paid.
    _doubleRewardPaid = true;
    DataPlayer::getInstance().AddCoin(coinReward, BookingEventType::DOUBLE_REWARDED, "");
    if (UIController::instance)
        UIController::instance->ShowMsgDialog(
            uiCanvas.get(), "Received " + std::to_string(coinReward) + " Coins", 0);
}

}  // namespace quarzo
