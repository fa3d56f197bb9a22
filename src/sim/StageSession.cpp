#include "sim/StageSession.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sim/ZavBall.h"

namespace quarzo {

namespace {
constexpr int kFirstMovingStage = 2;
constexpr int kLastSlowStage = 3;
}  // namespace

StageSession* StageSession::current() {
    return dynamic_cast<StageSession*>(GameSession::instance);
}

float StageSession::basketSpeedOfStage(int stage) {
    if (stage < kFirstMovingStage)
        return 0.0f;
    return std::clamp((stage - kFirstMovingStage) * kSpeedStep + kFirstMovingSpeed,
                      kFirstMovingSpeed, kTopSpeed);
}

float StageSession::moveDelayOfStage(int stage) {
    return stage <= kLastSlowStage ? kSlowStageMoveDelay : kMoveDelay;
}

void StageSession::awake() {
    GameSession::awake();
    // The count-down's end starts play through the session's StartGame, which says so to the
    // components of its object: here it starts the stage's clock.
    onMessage("DoStartGame", [this] { startClock(); });
}

void StageSession::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([this](int s) { BallIn(s); });
}

void StageSession::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
}

void StageSession::start() {
    const bool loaded = loadStage();
    onStageChanged();
    onTimeChanged();
    GameSession::start();
    if (!loaded)
        GameOver();
}

std::optional<StageConfig> StageSession::stageConfig(int id) const {
    return stages ? stages(id) : std::nullopt;
}

bool StageSession::loadStage() {
    const std::optional<StageConfig> config = stageConfig(currentStage);
    if (!config) {
        // A broken stage file: the run ends here rather than play a stage without a target.
        engine::logf("StageSession: the stage configuration has no stage {}", currentStage);
        return false;
    }
    timeLeft = config->time;
    targetScore = config->target;
    stagePassReward_ = config->passReward;
    return true;
}

int StageSession::GetNextTarget() const {
    const std::optional<StageConfig> next = stageConfig(currentStage + 1);
    return next ? next->target : 0;
}

void StageSession::startClock() {
    if (hasGameEnded())
        return;
    // One clock at a time: a clock started earlier stops at its next second.
    const int generation = ++clockGeneration_;
    if (timeLeft <= 0) {
        TimeOver();  // a stage without time (a broken configuration) is over at once
        return;
    }
    startTask(ProgressTimer(1, generation));
}

engine::Task StageSession::ProgressTimer(int dt, int generation) {
    while (timeLeft > 0) {
        // A second of play lasts dt seconds of scaled time at the play time scale, so the clock
        // stands still while the game is paused (time scale 0) instead of running a second a
        // frame.
        co_await engine::waitSeconds(dt * playTimeScale());
        if (generation != clockGeneration_ || hasGameEnded())
            co_return;
        timeLeft -= dt;
        onTimeChanged();
        if (timeLeft == 0)
            TimeOver();
    }
}

void StageSession::TimeOver() {
    if (hasGameEnded())
        return;
    engine::logf("StageSession.TimeOver stage {}: score {}, target {}, ball-ins {}", currentStage,
                 score, targetScore, levelBallCount);
    if (score < targetScore) {
        if (hasRevive) {
            GameOver();
            return;
        }
        // The offer holds play as the other modes' offers do: a tap on its buttons must not
        // pick up a ball behind it.
        reviveOffered_ = true;
        gameStatus = Status_End;
        showGameOver();
        return;
    }
    ++stagesPassed_;
    passedReward_ = levelBallCount + stagePassReward_;
    rewardCount += passedReward_;
    gameStatus = Status_LevelUp;
    showStagePassed();
}

void StageSession::LevelUp() {
    // Once per pass: a second press on the panel's button must not skip a stage.
    if (gameStatus != Status_LevelUp || hasGameEnded())
        return;
    engine::log("Level Up!!!");
    levelBallCount = 0;
    ++currentStage;
    if (!loadStage()) {
        hideStagePassed();
        GameOver();
        return;
    }
    onStageChanged();
    onTimeChanged();
    onScoreChanged();
    ResetBasketPos();
    setBasketMove(false);
    hideStagePassed();
    gameStatus = Status_Normal;
    StartMove();
    CountDown();
}

void StageSession::Revive(int time) {
    if (!reviveOffered_ || hasGameEnded())
        return;
    reviveOffered_ = false;
    hideGameOver();
    timeLeft = time;
    onTimeChanged();
    hasRevive = true;
    gameStatus = Status_Normal;
    startClock();
}

void StageSession::GameOver() {
    if (hasGameEnded())
        return;
    engine::log("Game Over!!!");
    EndSession();
    ++clockGeneration_;
    ++hoopGeneration_;
    reviveOffered_ = false;
    showResult();
}

void StageSession::BallIn(int s) {
    ++levelBallCount;
    GameSession::BallIn(s);
}

void StageSession::StartMove() {
    if (currentStage < kFirstMovingStage)
        return;
    basketSpeed = basketSpeedOfStage(currentStage);
    startTask(Timer(moveDelayOfStage(currentStage), ++hoopGeneration_));
}

engine::Task StageSession::Timer(float t, int generation) {
    // In play seconds, like the stage's clock: a pause holds the hoop's start back too.
    co_await engine::waitSeconds(t * playTimeScale());
    if (generation == hoopGeneration_)
        setBasketMove(true);
}

void StageSession::setBasketMove(bool moving) {
    basketMove = moving;
    onBasketMotion(moving);
}

void StageSession::ResetBasketPos() {
    if (engine::GameObject* b = basket.get()) {
        glm::vec3 p = b->transform().localPosition();
        p.x = 0;
        b->transform().setLocalPosition(p);
    }
}

}  // namespace quarzo
