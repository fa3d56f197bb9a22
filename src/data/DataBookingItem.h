#pragma once
#include <cstdint>
#include <string>

#include "common/DateTime.h"

namespace quarzo {

enum class MoneyType { NONE = 0, GEM = 1, COIN = 2 };

// Why a balance changed; the value is stored in the ledger, the name goes into its checksum.
enum class BookingEventType {
    SINGLE_ARCADE = 1,
    SINGLE_TIME = 2,
    VS_ARCADE = 11,
    VS_TIME = 12,
    LEVEL_TRY = 21,
    IAP = 31,
    DOUBLE_REWARDED = 32,
    SHOP_REWARDED_AD = 33,
    BALL_UNLOCK = 41,
    MACHINE_UNLOCK = 43,
    NET_UNLOCK = 44,
    ACHIEVE_CLAIM = 51,
    LUCKY_SHOT = 61,
    REVIVE_SINGLE = 71,
    REVIVE_LEVEL = 72,
    BOOSTER_BUY = 76,
    // The balance taken over from the server when an account is recovered on this device.
    ACCOUNT_RECOVERY = 81,
};

// The enumerator's name; a value outside the enumeration gives its number in decimal.
std::string toString(BookingEventType type);
std::string toString(MoneyType type);

// One ledger row in memory.
struct DataBookingItem {
    std::int64_t id = 0;
    std::int64_t serverId = 0;
    std::int64_t uid = 0;
    std::int64_t deviceId = 0;
    BookingEventType eventType{};
    MoneyType moneyType = MoneyType::NONE;
    std::int64_t delta = 0;
    std::int64_t result = 0;
    DateTime time;
    DateTime timeLocal;
    std::string note;
    std::string version;
    std::string checksum;
};

}  // namespace quarzo
