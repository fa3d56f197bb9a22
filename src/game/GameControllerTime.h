#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/GameModeController.h"
#include "sim/TimeLimitRules.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// The time-limit game: its rules (TimeLimitRules: 60 seconds of real time, the hoop moving
// after 30 s, 24 more seconds for a revive) plus what a player sees and gets: the clock on
// the HUD, the best time-limit score, the in-game music, the revive for a rewarded video (as
// often as the player likes); giving up shows the result, pays score x 1.123 coins and updates
// the best time-limit score. Sits beside the session core.
class GameControllerTime : public TimeLimitRules, public GameModeController {
  public:
    static GameControllerTime* instance;
    engine::Weak<engine::ui::Text> timeText;

    GameControllerTime();
    std::string typeName() const override { return "GameControllerTime"; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RefreshTime();

  protected:
    void onTimeChanged() override { RefreshTime(); }
    int bestScore() const override;
    void storeBestScore(int score) override;
    void onRevived() override { Revived(); }
};

}  // namespace quarzo
