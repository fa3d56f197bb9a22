#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBookingItem.h"

namespace quarzo {

// The ledger of every coin and gem movement (table t_booking) and the upload queue of its rows.
// Keeps nothing in memory: every operation is one statement on the shared connection.
class DataBooking {
  public:
    static constexpr const char* TABLE_NAME = "t_booking";
    static constexpr const char* COL_ID = "id";
    static constexpr const char* COL_SERVER_ID = "server_id";
    static constexpr const char* COL_UID = "uid";
    static constexpr const char* COL_DEVICE = "device";
    static constexpr const char* COL_EVENT = "event";
    static constexpr const char* COL_TYPE = "type";
    static constexpr const char* COL_DELTA = "delta";
    static constexpr const char* COL_RESULT = "result";
    static constexpr const char* COL_TIME = "time";
    static constexpr const char* COL_TIME_LOCAL = "time_local";
    static constexpr const char* COL_NOTE = "note";
    static constexpr const char* COL_VERSION = "version";
    static constexpr const char* COL_CHECKSUM = "checksum";
    static constexpr const char* COL_TYPE_UID = "INT DEFAULT 0";
    static constexpr const char* COL_TYPE_DEVICE = "INT DEFAULT 0";
    static constexpr const char* COL_TYPE_TIME_LOCAL = "DATETIME DEFAULT '1970-01-01'";
    static const std::vector<std::string> Keys;
    static const char* const CREATE_TABLE;

    static DataBooking& getInstance();
    // Drops the instance (tests; a fresh start on another database).
    static void destroyInstance();

    bool initTables();
    void initData() {}

    // Inserts one ledger row stamped with both clocks and its checksum. Returns true.
    bool Add(BookingEventType eventType, MoneyType moneyType, std::int64_t delta,
             std::int64_t result, const std::string& note);
    std::vector<DataBookingItem> queryLatestItems(BookingEventType eventType, int cnt);
    // The oldest row with an identity and no server id yet.
    std::optional<DataBookingItem> QueryOneForUpload();
    void UpdateUidAndDeviceId(std::int64_t uid, std::int64_t deviceId);
    void DeleteNonUid();
    void UpdateServerId(std::int64_t id, std::int64_t serverId);
    // Removes confirmed rows whose two clocks both lie more than two days before local now.
    void DeleteUploaded();

    // EVENT_MONEY_DELTA_RESULT, e.g. BALL_UNLOCK_COIN_-300_20.
    static std::string checksumText(BookingEventType eventType, MoneyType moneyType,
                                    std::int64_t delta, std::int64_t result);
    // Upper-case SHA-1 hex of checksumText.
    static std::string checksum(BookingEventType eventType, MoneyType moneyType, std::int64_t delta,
                                std::int64_t result);

  private:
    static std::unique_ptr<DataBooking>& slot();
};

}  // namespace quarzo
