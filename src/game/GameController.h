#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

enum GameStatus {
    Status_Normal = 0,     // play: swipe input accepted, the time-limit timer runs
    Status_CountDown = 1,  // the count-down overlay is running
    Status_Pause = 2,      // the pause overlay is open
    Status_LevelUp = 3,    // stage passed (stage mode only)
    Status_End = 4,        // game over (revive offer open) or game ended (result shown)
};

// The session core of a single-player game scene: the session state that gates input and
// timers, and the shot counters. The swipe input reads its status and counts every throw here.
class GameController : public engine::Component {
  public:
    static GameController* instance;

    int shootCount = 0;
    GameStatus gameStatus = Status_Normal;

    std::string typeName() const override { return "GameController"; }
    void awake() override;
    void onDestroy() override;

    // Counts one throw.
    void ShootOnce();
    int GetShootTotal() const { return shootCount; }
};

}  // namespace quarzo
