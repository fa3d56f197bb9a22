#include "game/GameController.h"

#include <array>

#include "ads/AdController.h"
#include "audio/ZavBmgController.h"
#include "common/LocalClock.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "online/BookingController.h"
#include "online/EventController.h"
#include "ui/UIController.h"
#include "ui/UiSounds.h"

namespace quarzo {

GameController* GameController::instance = nullptr;

namespace {

// Rows of three, two and one ball, in world coordinates.
constexpr std::array<glm::vec3, 6> kRack{{
    {-0.6f, 3.0f, 0.0f},
    {0.0f, 3.0f, 0.0f},
    {0.6f, 3.0f, 0.0f},
    {-0.3f, 3.0f, 0.6f},
    {0.3f, 3.0f, 0.6f},
    {0.0f, 3.0f, 1.2f},
}};
constexpr int kBallLayer = 8;
// The basket turns at this local x on either side.
constexpr float kBasketTurnX = 0.8f;
// The minimum game length before the end-of-game interstitial check says yes.
constexpr int kInterstitialMinSession = 10;

EventController* events() {
    return EventController::instance;
}

}  // namespace

GameController::GameController() : RewardedVideoCaller("double_reward", "GameController") {}

void GameController::awake() {
    instance = this;
}

void GameController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameController::start() {
    gameConfig = ZavGameConfig::instance;
    colPair.assign(clothSphereColliderPairNum, engine::ClothSphereColliderPair{});
    balls.clear();
    resetBalls();
    RefreshScore();
    CountDown();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
    beginTime = LocalClock::now();
    if (levelCode > 0) {
        if (events())
            events()->levelStart(levelCode);
        _tryId = DataLevelsTry::getInstance().Insert(levelCode);
    }
}

void GameController::PauseGame() {
    engine().time().timeScale = 0.0f;
}

void GameController::ResumeGame() {
    ZavGameConfig* config = gameConfig ? gameConfig : ZavGameConfig::instance;
    engine().time().timeScale = config ? config->gameTimeScale : 1.0f;
}

void GameController::CountDown() {
    gameStatus = Status_CountDown;
    if (engine::GameObject* layer = countDownLayer.get()) {
        layer->setActive(true);
        return;
    }
    // A scene without the count-down overlay (the free-throw court) has nothing to wait for.
    StartGame();
}

void GameController::StartGame() {
    engine::log("GameController.StartGame");
    gameStatus = Status_Normal;
    gameObject().sendMessage("DoStartGame");
}

void GameController::RefreshScore() {
    if (auto* text = scoreText.get())
        text->setText(formatD3(score));
}

void GameController::StartMoveBasket(float speed) {
    if (basketMove)
        return;
    basketSpeed = speed;
    basketMove = true;
    if (engine::GameObject* light = flashLight.get())
        light->setActive(true);
}

void GameController::StopMoveBasket() {
    basketMove = false;
    if (engine::GameObject* light = flashLight.get())
        light->setActive(false);
}

void GameController::fixedUpdate() {
    if (basketMove)
        moveBasket(engine().time().fixedDeltaTime);
}

void GameController::moveBasket(float dt) {
    engine::GameObject* b = basket.get();
    if (!b)
        return;
    glm::vec3 p = b->transform().localPosition();
    if (direction == Move_Left) {
        if (p.x >= kBasketTurnX) {
            direction = Move_Right;  // and moves back in this same step
        } else {
            p.x += basketSpeed * dt;
            b->transform().setLocalPosition(p);
            return;
        }
    }
    if (p.x <= -kBasketTurnX) {
        direction = Move_Left;
        return;
    }
    p.x -= basketSpeed * dt;
    b->transform().setLocalPosition(p);
}

void GameController::ResetBasketPos() {
    if (auto* cloth = net.get())
        cloth->setEnabled(false);
    if (engine::GameObject* b = basket.get()) {
        glm::vec3 p = b->transform().localPosition();
        p.x = 0;
        b->transform().setLocalPosition(p);
    }
    startTask(enableNetLater());
}

engine::Task GameController::enableNetLater() {
    co_await engine::waitSeconds(0.1);
    if (auto* cloth = net.get())
        cloth->setEnabled(true);
}

glm::quat GameController::GetRandomRotation() {
    auto angle = [] { return static_cast<float>(engine::Random::rangeInt(0, 360)); };
    const float a = angle(), b = angle(), c = angle();
    return engine::quatFromEulerDegrees({a, b, c});
}

void GameController::resetBalls() {
    for (auto& ball : balls)
        engine::GameObject::destroy(ball.get());
    balls.clear();
    if (!ballTemplate)
        return;
    for (const glm::vec3& position : kRack) {
        engine::GameObject& ball = engine::instantiate(ballTemplate);
        ball.transform().setPosition(position);
        ball.setLayer(kBallLayer);
        ball.transform().setRotation(GetRandomRotation());
        balls.emplace_back(&ball);
        addBallCollider2Net(ball.getComponent<engine::SphereCollider>());
    }
}

void GameController::addBallCollider2Net(engine::SphereCollider* collider) {
    for (auto& pair : colPair) {
        engine::SphereCollider* first = pair.first.get();
        if (!first || !first->gameObject().activeInHierarchy()) {
            pair.first = collider;
            if (auto* cloth = net.get())
                cloth->setSphereColliders(colPair);
            return;
        }
    }
}

void GameController::BallIn(int s) {
    if (s == 3)
        ++cleanShotsCount;
    score += s;
    ++fieldGoalCount;
    RefreshScore();
}

int GameController::GetGoalPercent() const {
    if (shootCount <= 0)
        return 0;
    return fieldGoalCount * 100 / shootCount;
}

void GameController::GameOver() {
    if (engine::GameObject* layer = reviveLayer.get())
        layer->setActive(true);
    gameStatus = Status_End;
}

void GameController::Revive() {
    ++reviveNum;
    if (engine::GameObject* layer = reviveLayer.get())
        layer->setActive(false);
    gameStatus = Status_Normal;
}

bool GameController::GameEnd() {
    if (_gameEnded) {
        engine::log("GameController.GameEnd: the game has already ended");
        return false;
    }
    _gameEnded = true;
    _result = SessionResult{score, shootCount, fieldGoalCount, cleanShotsCount, GetGoalPercent()};
    engine::log("Game End!!!");
    gameStatus = Status_End;
    if (_tryId > 0) {
        DataLevelsTry::Stats stat = GenStatistic();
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
    if (remain)
        stat[STAT_REMAIN] = std::to_string(*remain);
    return stat;
}

int GameController::_TryShowInterstitial(bool onlyCheck, int minSessionLen) {
    if (DataPlayer::getInstance().IsRmAd())
        return AdController::INTER_REMOVED_ADS;
    if (!AdController::instance)
        return INTER_NO_AD_CONTROLLER;
    sessionLength = LocalClock::now() - beginTime;
    if (sessionLength.totalSeconds() < minSessionLen)
        return INTER_SESSION_TOO_SHORT;
    const int res = AdController::instance->TryShowInterstitial(onlyCheck);
    if (!onlyCheck && events())
        events()->adInterLevelEnd(levelCode, res);
    return res;
}

void GameController::TryShowInterstitialAfter(float delay, int minSessionLen) {
    startTask([](GameController* self, float wait, int minLen) -> engine::Task {
        co_await engine::waitSeconds(wait);
        self->TryShowInterstitial(minLen);
    }(this, delay, minSessionLen));
}

void GameController::WatchAdDoubleReward() {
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
    _doubleRewardPaid = true;
    DataPlayer::getInstance().AddCoin(coinReward, BookingEventType::DOUBLE_REWARDED, "");
    if (UIController::instance)
        UIController::instance->ShowMsgDialog(
            uiCanvas.get(), "Received " + std::to_string(coinReward) + " Coins", 0);
}

}  // namespace quarzo
