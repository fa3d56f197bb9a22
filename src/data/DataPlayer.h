#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/DateTime.h"
#include "data/DataBookingItem.h"

namespace quarzo {

enum class VsMode { ARCADE = 0, TIME = 1, PERIMETER = 2, PTR3 = 3, BATTLE = 4 };

// The player record: wallet, best scores, server identity, nickname and avatar, install time,
// kept in memory with its persistent copy in the key/value table t_player. The only way the
// game changes the wallet: AddGem and AddCoin refuse a balance below 0 or above the 32-bit
// range, and write the ledger row and the new balance in one transaction before memory changes.
class DataPlayer {
  public:
    static constexpr const char* TABLE_NAME = "t_player";
    static constexpr const char* COL_GEM = "gem";
    static constexpr const char* COL_COIN = "coin";
    static constexpr const char* COL_CHARGE_GEM = "charge_gem";
    static constexpr const char* COL_RM_AD = "rm_ad";
    static constexpr const char* COL_BEST_ARCADE = "best_arcade";
    static constexpr const char* COL_BEST_TIME = "best_time";
    static constexpr const char* COL_BEST_DUNK = "best_dunk";
    static constexpr const char* COL_UID = "uid";
    static constexpr const char* COL_UNAME = "uname";
    static constexpr const char* COL_AVATAR = "avatar";
    static constexpr const char* COL_DEVICE_ID = "device_id";
    static constexpr const char* COL_CREATE_TIME = "create_time";
    static constexpr const char* DateFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr std::int64_t MAX_BALANCE = 2'147'483'647;

    static DataPlayer& getInstance();
    static void destroyInstance();

    bool initTables();
    void initData();

    std::int64_t getNumGem() const { return numGem; }
    std::int64_t getNumCoin() const { return numCoin; }
    int getChargeGem() const { return chargeGem; }
    int getBestArcade() const { return bestArcade; }
    int getBestTimeMode() const { return bestTimeMode; }
    int getBestDunk() const { return bestDunk; }
    // 0 for a mode without UpdateTrophy in this run.
    int getTrophy(VsMode mode) const;

    bool IsRmAd() const { return isRmAd; }
    const DateTime& CreateTime() const { return createTime; }
    std::int64_t Uid() const { return uid; }
    const std::string& Uname() const { return uname; }
    int Avatar() const { return avatar; }
    std::int64_t DeviceId() const { return deviceId; }

    void setIsRmAd(bool value);
    void setCreateTime(const DateTime& value);
    void setUid(std::int64_t value);
    void setUname(const std::string& value);
    void setAvatar(int value);
    void setDeviceId(std::int64_t value);

    // False (and nothing changes) when the balance would leave 0 .. MAX_BALANCE.
    bool AddGem(int delta, BookingEventType eventType, const std::string& note);
    bool AddCoin(int delta, BookingEventType eventType, const std::string& note);
    // AddCoin with `purchase` (the store change the coins pay for) in the same transaction: the
    // payment, its ledger row and the purchase are stored together or not at all, so a crash or
    // a failed write between them never takes coins for nothing. `purchase` runs only when the
    // balance allows the payment.
    bool AddCoin(int delta, BookingEventType eventType, const std::string& note,
                 const std::function<void()>& purchase);

    // Update the existing row `name`; never insert.
    bool Modify(const std::string& name, std::int64_t val);
    bool Modify(const std::string& name, const std::string& str);

    void UpdateBestArcade(int score);
    void UpdateBestTimeMode(int score);
    void UpdateBestDunk(int score);
    void UpdateTrophy(VsMode mode, int trophy) { vsTrophies[mode] = trophy; }

    // "u" and a number from 10000 to 99999999 (exclusive).
    static std::string RandName();
    // Whether the app is at least the version the server announced.
    bool isLatestVersion() const;
    static bool isLatestVersion(const std::string& own, const std::string& announced);

    // From the server, for this run only.
    std::string lastestVersion;
    bool isForceUpdate = false;
    bool isShowRank = false;
    bool isPushLuckyShot = false;
    bool isPushPyramid = false;
    DateTime luckyShotTime = DateTime::max();
    int luckyShotNumLastDay = 0;
    int luckyShotFailDays = 0;

  private:
    bool changeBalance(std::int64_t& balance, int delta, MoneyType moneyType, const char* key,
                       BookingEventType eventType, const std::string& note,
                       const std::function<void()>& alongside = {});

    std::int64_t numGem = 0;
    std::int64_t numCoin = 0;
    int chargeGem = 0;
    bool isRmAd = false;
    int bestArcade = 0;
    int bestTimeMode = 0;
    int bestDunk = 0;
    std::map<VsMode, int> vsTrophies;
    DateTime createTime;
    std::int64_t uid = 0;
    std::string uname;
    int avatar = 0;
    std::int64_t deviceId = 0;
};

}  // namespace quarzo
