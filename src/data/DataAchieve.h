#pragma once
#include <map>
#include <memory>
#include <optional>

#include "config/AchieveType.h"

namespace quarzo {

struct DataAchieveItem {
    AchieveType type{};
    int progress = 0;
    int claimIdx = 0;  // the next tier to claim
};

// Progress towards achievements (table t_achieve, one row per type), kept in memory too. What a
// posted value does is set by the type's configuration record (its count type).
class DataAchieve {
  public:
    static constexpr const char* TABLE_NAME = "t_achieve";
    static constexpr const char* KEY_NAME_ID = "id";
    static constexpr const char* KEY_NAME_PROGRESS = "progress";
    static constexpr const char* KEY_NAME_CLAIM_IDX = "claim_idx";

    static DataAchieve& getInstance();
    static void destroyInstance();

    bool initTables();
    void initData();

    const std::map<AchieveType, DataAchieveItem>& getItems() const { return items; }
    std::optional<DataAchieveItem> getItem(AchieveType type) const;
    void Post(AchieveType type, int valOrDelta);
    // False (nothing changes) for an unknown type or a tier other than the next one.
    bool Claim(AchieveType type, int idx);

  private:
    std::map<AchieveType, DataAchieveItem> items;
};

}  // namespace quarzo
