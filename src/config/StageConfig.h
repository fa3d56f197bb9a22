#pragma once

namespace quarzo {

// One stage of stage mode, as the stage configuration file lists it.
struct StageConfig {
    int id = 0;          // stage number, from 1
    int target = 0;      // score to reach
    int time = 0;        // seconds of the stage timer
    int passReward = 0;  // reward for passing the stage, counted into the run's reward total
};

}  // namespace quarzo
