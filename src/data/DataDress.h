#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarzo {

// Cosmetic categories, in ascending value order.
enum class DressType { BALL = 1, MACHINE = 2, DECOR = 3, ENV = 6, RING = 11, NET = 12 };

struct DataDressItem {
    DressType type{};
    std::vector<int> ids;  // in unlock order
};

// The cosmetic items the player owns, per category (table t_dress, one row per category), kept
// in memory too. Item 1 of every category is owned from the start. At start-up the ball skins
// that older installs kept in the preference store ("Ball_<id>") are taken over.
class DataDress {
  public:
    static constexpr const char* TABLE_NAME = "t_dress";
    static constexpr const char* COL_TYPE = "type";
    static constexpr const char* COL_IDS = "ids";
    static constexpr int DEFAULT_ID = 1;
    static const std::vector<DressType> ALL_TYPES;

    static DataDress& getInstance();
    static void destroyInstance();

    bool initTables();
    void initData();

    const std::map<DressType, DataDressItem>& getDresses() const { return dresses; }
    bool HasBall(int cfgId) const;
    // Appends the id to the category's list and rewrites its row; nothing when the category
    // has no item or already owns the id.
    void Unlock(DressType type, int cfgId);
    void UnlockBall(int cfgId) { Unlock(DressType::BALL, cfgId); }
    // {"1":[1,4],"2":[1],...}: one member per DressType value that has an item.
    std::string ToJsonStr() const;

    // "1,4,2" and back; unreadable parts are dropped.
    static std::string idsToText(const std::vector<int>& ids);
    static std::vector<int> idsFromText(const std::string& text);

  private:
    std::map<DressType, DataDressItem> dresses;
};

}  // namespace quarzo
