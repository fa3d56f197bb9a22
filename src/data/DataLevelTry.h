/*
 * Plain carrier for one t_level_try row, filled by DataLevelsTry::QueryOneForUpload.
 */
#pragma once
#include <cstdint>
#include <string>

#include "common/DateTime.h"

namespace quarzo {

// One game-session log row in memory.
struct DataLevelTry {
    std::int64_t id = 0;
    std::int64_t serverId = 0;
    int level = 0;
    int pass = 0;
    int score = 0;
    // Text built by DataLevelsTry::boosterToStr: "3,5~2" means one of booster 3 and two of booster
    // 5.
    std::string boosters;
    int interAd = 0;
    int reviveNum = 0;
    int reviveAd = 0;
    int reviveGem = 0;
    int reviveCant = 0;
    int shoot = 0;
    int goal = 0;
    int remain = 0;
    int gem = 0;
    int coin = 0;
    DateTime startTimeLocal;
    DateTime endTimeLocal;
    DateTime startTime;
    DateTime endTime;
    std::string replay;
    std::string checksum;
    std::string ver;
    bool shouldUpload = false;
};

}  // namespace quarzo
