#pragma once
#include <functional>
#include <optional>
#include <string>

#include "config/StageConfig.h"
#include "engine/core/Task.h"
#include "sim/GameSession.h"

namespace quarzo {

// The rules of the stage game, as a session of its own (no mode add-on beside it): successive
// timed stages, each with a target for the run's total score, a clock of whole seconds and a
// pass reward. When a stage's clock runs out at or above its target the stage is passed and the
// next one follows after a count-down; below it the run's one revive is offered, and a second
// miss ends the run. From stage 2 the hoop starts to move some seconds into the stage, faster in
// each stage up to stage 8. Only ball-ins count; the swipe counts each throw into ShootOnce.
//
// A GameSession rather than a component beside one: the swipe, the bot and the overlays drive
// the session through GameSession::instance, and this is the session they drive. What a player
// sees and hears comes from the hooks (GameControllerStage).
class StageSession : public GameSession {
  public:
    using StageTable = std::function<std::optional<StageConfig>(int id)>;

    // The seconds a revive puts back on the stage's clock.
    static constexpr int REVIVE_TIME = 15;
    // The hoop's speed: 0.4 in stage 2, 0.1 more each stage, 1.0 from stage 8.
    static constexpr float kFirstMovingSpeed = 0.4f;
    static constexpr float kSpeedStep = 0.1f;
    static constexpr float kTopSpeed = 1.0f;
    // Seconds into the stage (from its pass panel's continue) before the hoop starts.
    static constexpr float kSlowStageMoveDelay = 10.0f;  // stages 2 and 3
    static constexpr float kMoveDelay = 5.0f;            // stage 4 and above

    static StageSession* current();

    // The stages by number (the game's configuration); a run ends at a stage it lacks.
    StageTable stages;
    int currentStage = 1;
    int timeLeft = 0;
    int targetScore = 0;
    int levelBallCount = 0;
    int rewardCount = 0;
    bool hasRevive = false;

    std::string typeName() const override { return "StageSession"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // The clock ran out: the stage passed, the revive offer or the end of the run.
    void TimeOver();
    // The stage-passed panel's continue: the next stage, after its count-down.
    void LevelUp();
    // A granted revive: `time` more seconds on the clock of the stage that was missed.
    void Revive(int time);
    // The end of the run: the result.
    void GameOver();
    void BallIn(int s);
    void StartMove();
    // The hoop back to the middle; the net stays on.
    void ResetBasketPos();

    int GetStage() const { return currentStage; }
    int GetTotalReward() const { return rewardCount; }
    // The reward of the stage just passed: its ball-ins plus its pass reward, reckoned once at
    // the pass (and counted into the total then), however often a panel asks.
    int GetPassReward() const { return passedReward_; }
    int GetNextTarget() const;
    int stagesPassed() const { return stagesPassed_; }
    // Whether the revive offer is open (a miss with the revive still unused).
    bool reviveOffered() const { return reviveOffered_; }
    // The hoop speed and start delay of a stage; stage 1's hoop stays at rest.
    static float basketSpeedOfStage(int stage);
    static float moveDelayOfStage(int stage);

  protected:
    virtual void onStageChanged() {}
    virtual void onTimeChanged() {}
    virtual void showStagePassed() {}
    virtual void hideStagePassed() {}
    virtual void showResult() {}

  private:
    std::optional<StageConfig> stageConfig(int id) const;
    // The current stage's time, target and reward; false when the configuration has none.
    bool loadStage();
    void startClock();
    void setBasketMove(bool moving);
    engine::Task ProgressTimer(int dt, int generation);
    engine::Task Timer(float t, int generation);

    int stagesPassed_ = 0;
    int stagePassReward_ = 0;
    int passedReward_ = 0;
    bool reviveOffered_ = false;
    int clockGeneration_ = 0;
    int hoopGeneration_ = 0;
    int ballInToken_ = 0;
};

}  // namespace quarzo
