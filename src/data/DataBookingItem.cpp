/*
 * Turns ledger enumerators into the text that DataBooking::checksumText joins together. The
 * strings are therefore part of the checksum's input, and a changed spelling gives a different
 * checksum for the same values.
 */
#include "data/DataBookingItem.h"

namespace quarzo {

std::string toString(BookingEventType type) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new one added without a name.
    switch (type) {
        case BookingEventType::SINGLE_ARCADE:
            return "SINGLE_ARCADE";
        case BookingEventType::SINGLE_TIME:
            return "SINGLE_TIME";
        case BookingEventType::VS_ARCADE:
            return "VS_ARCADE";
        case BookingEventType::VS_TIME:
            return "VS_TIME";
        case BookingEventType::LEVEL_TRY:
            return "LEVEL_TRY";
        case BookingEventType::IAP:
            return "IAP";
        case BookingEventType::DOUBLE_REWARDED:
            return "DOUBLE_REWARDED";
        case BookingEventType::SHOP_REWARDED_AD:
            return "SHOP_REWARDED_AD";
        case BookingEventType::BALL_UNLOCK:
            return "BALL_UNLOCK";
        case BookingEventType::MACHINE_UNLOCK:
            return "MACHINE_UNLOCK";
        case BookingEventType::NET_UNLOCK:
            return "NET_UNLOCK";
        case BookingEventType::ACHIEVE_CLAIM:
            return "ACHIEVE_CLAIM";
        case BookingEventType::LUCKY_SHOT:
            return "LUCKY_SHOT";
        case BookingEventType::REVIVE_SINGLE:
            return "REVIVE_SINGLE";
        case BookingEventType::REVIVE_LEVEL:
            return "REVIVE_LEVEL";
        case BookingEventType::BOOSTER_BUY:
            return "BOOSTER_BUY";
        case BookingEventType::ACCOUNT_RECOVERY:
            return "ACCOUNT_RECOVERY";
    }
    // Reached for values that match no case, which can happen because stored integers are cast to
    // the enumeration unchecked: 99 gives "99".
    return std::to_string(static_cast<int>(type));
}

std::string toString(MoneyType type) {
    // NONE has a name too, as it is the value a new DataBookingItem starts with.
    switch (type) {
        case MoneyType::NONE:
            return "NONE";
        case MoneyType::GEM:
            return "GEM";
        case MoneyType::COIN:
            return "COIN";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace quarzo
