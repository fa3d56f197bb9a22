#pragma once
#include <optional>
#include <string>
#include <vector>

#include "config/AchieveType.h"

namespace quarzo {

// One tier of an achievement.
struct AchieveSubConfig {
    int idx = 0;  // tier index
    std::string title;
    std::string desc;
    int goal = 0;
    int reward = 0;
};

// An achievement type and its tiers. No configuration file fills these yet, so the table of
// ZavGameConfig stays empty.
struct AchieveConfig {
    AchieveType type{};
    std::string icon;
    AchieveCountType countType{};
    std::vector<AchieveSubConfig> subList;

    // The tier at `idx`, none when `idx` is negative or past the end.
    std::optional<AchieveSubConfig> getSub(int idx) const {
        if (idx < 0 || idx >= static_cast<int>(subList.size()))
            return std::nullopt;
        return subList[idx];
    }
};

}  // namespace quarzo
