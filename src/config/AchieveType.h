#pragma once

namespace quarzo {

// Achievement kinds; the value is the row id in t_achieve.
enum class AchieveType {
    ARCADE = 11,
    ARCADE_TOTAL = 12,
    TIME = 21,
    TIME_TOTAL = 22,
    DUNK = 61,
    DUNK_TOTAL = 62,
    LEVEL_PASS = 101,
};

// How a posted value counts towards an achievement's progress.
enum class AchieveCountType {
    BIG = 1,    // keep the largest posted value
    SMALL = 2,  // keep the smallest posted value
    SUM = 3,    // add up the posted values
};

}  // namespace quarzo
