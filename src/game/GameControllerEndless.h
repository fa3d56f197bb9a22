#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/GameModeController.h"
#include "sim/EndlessRules.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// The endless game: its rules (EndlessRules: a stock of 30 balls that every miss shrinks, the
// hoop moving from the 21st throw, 20 balls for a revive) plus what a player sees and gets:
// the balls left on the HUD, the best endless ("arcade") score, the in-game music, the revive
// for a rewarded video; giving up shows the result, pays score x 1.123 coins and updates the
// best endless score. Sits beside the session core.
class GameControllerEndless : public EndlessRules, public GameModeController {
  public:
    static GameControllerEndless* instance;
    engine::Weak<engine::ui::Text> ballCountText;

    GameControllerEndless();
    std::string typeName() const override { return "GameControllerEndless"; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RefreshBallCount();

  protected:
    void onBallsChanged() override { RefreshBallCount(); }
    int bestScore() const override;
    void storeBestScore(int score) override;
    void recordResult(GameController& game) override;
    void onRevived() override { Revived(); }
};

}  // namespace quarzo
