#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "demo/ShotMix.h"
#include "demo/UIFinger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quarzo {

class ShotBot;

// What a stage run did, read when its result shows.
struct StageAutoplayResult {
    int stagesPassed = 0;
    int score = 0;
    int shots = 0;
    bool revived = false;
    int rewards = 0;
    bool finished = false;

    // {"mode":"stage","stages_passed":N,"score":S,"shots":T,"revived":false,"rewards":R}.
    std::string toJson() const;
};

// Plays a stage run through the real screens: presses the menu's stage button, lets the shot
// bot play each stage, presses the stage-passed panel's button, takes the run's revive through
// a rewarded video (watched to its end) when a stage is missed, and reads the result. After
// `maxStages` passed stages the bot stops throwing and gives up at the revive offer, since
// the derived stages never end. Every press goes through the input and the UI event system.
// A persistent object.
class StageDirector : public engine::Component {
  public:
    std::uint32_t seed = 1;
    int maxStages = 10;

    std::string typeName() const override { return "StageDirector"; }
    void awake() override;
    void start() override;
    void update() override;

    bool done() const { return step_ == Step::Done; }
    const StageAutoplayResult& result() const { return result_; }

  private:
    enum class Step { Menu, Stage, Passed, Offer, ReviveVideo, Result, Done };

    void enter(Step step);
    double inStep() const;
    void ensureBot();
    void holdThrows(bool hold);
    // When play starts again: puts the finger back on a ball the swipe still holds.
    void resumeHeldBall();
    bool collectVideo();
    bool wantsRevive() const;
    void takeResult();

    Step step_ = Step::Menu;
    double stepStart_ = 0;
    std::optional<UIFinger> finger_;
    engine::Weak<ShotBot> bot_;
    std::optional<ShotMix> mix_;
    int reviveAttempts_ = 0;
    bool wasPlaying_ = false;
    StageAutoplayResult result_;
};

}  // namespace quarzo
