#pragma once
#include <string>

#include "ads/RewardedVideoCaller.h"
#include "engine/core/Object.h"
#include "sim/StageSession.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

class ZavGameConfig;

// The stage game as a player meets it: its rules (StageSession: the stages of the game's
// configuration, the clock, the targets, the hoop, the one revive) plus the HUD's stage, score,
// target and time, the count-down's line for each stage, the stage-passed and stage-result
// panels, the revive offer (a revive costs a rewarded video and puts REVIVE_TIME seconds back
// on the clock), the moving hoop's light, the sounds and the in-game music. It keeps no log
// row, sends no level events and pays nothing: the stages' rewards are only summed and shown.
// The run that passes more stages than any earlier one is the record, kept in the preferences.
class GameControllerStage : public StageSession, public RewardedVideoCaller {
  public:
    static GameControllerStage* instance;
    // Preference key of the most stages any run has passed.
    static constexpr const char* kMostStagesKey = "Stage_Most_Passed";

    ZavGameConfig* gameConfig = nullptr;
    engine::Weak<engine::ui::Text> targetText;
    engine::Weak<engine::ui::Text> scoreText;
    engine::Weak<engine::ui::Text> timeText;
    engine::Weak<engine::ui::Text> stageText;
    // The count-down's line: which stage comes, its target and its time.
    engine::Weak<engine::ui::Text> countDownText;
    engine::Weak<engine::GameObject> overLayer;
    engine::Weak<engine::GameObject> passLayer;
    engine::Weak<engine::GameObject> countDownLayer;
    engine::Weak<engine::GameObject> reviveLayer;
    engine::Weak<engine::GameObject> flashLight;

    GameControllerStage();
    std::string typeName() const override { return "GameControllerStage"; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RefreshStage();
    // The LED tick in the last five seconds, then the time left.
    void RefreshTime();
    void RefreshScore();
    void RefreshTarget();

    // The revive offer's buttons: a rewarded video for the revive, or the end of the run.
    void PressReviveButton();
    void PressGiveupButton();
    // The HUD's quit: the run ends and its result shows.
    void TouchQuitEarly();
    // The result's and the pause panel's home: back to the start menu.
    void TouchQuit();

    // Whether this run passed more stages than any earlier one (decided at its end).
    bool isNewRecord() const { return newRecord_; }
    static int mostStagesPassed();

  protected:
    void onScoreChanged() override { RefreshScore(); }
    void onStageChanged() override;
    void onTimeChanged() override { RefreshTime(); }
    bool showCountDown() override;
    void onBasketMotion(bool moving) override;
    void showGameOver() override;
    void hideGameOver() override;
    void showStagePassed() override;
    void hideStagePassed() override;
    void showResult() override;
    float playTimeScale() const override;

  private:
    void grantReward() override { Revive(REVIVE_TIME); }

    bool newRecord_ = false;
};

}  // namespace quarzo
