#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "StorageRecords.h"

namespace quarzo {

// Why a stored row is kept out of play. Flagged rows are stored and answered like any other,
// because the game re-sends a refused row forever and it would hold up every row behind it.
enum GameFlag : std::int64_t {
    GAME_GOAL_ABOVE_SHOOT = 1,
    GAME_SCORE_OUT_OF_RANGE = 2,  // outside 2 x goal .. 3 x goal
    GAME_TIMES_DISORDERED = 4,    // an end before its start
    GAME_ENDS_IN_FUTURE = 8,      // ends after the server's clock
    GAME_UNKNOWN_LEVEL = 16,
    GAME_UNPROVEN = 32,  // sent without a session credential: kept, never ranked
};

enum BookingFlag : std::int64_t {
    BOOKING_CHECKSUM_MISMATCH = 1,
    BOOKING_UNKNOWN_CODE = 2,  // event or money type this server cannot name
};

// The game's names of its ledger event and money-type codes, which the checksum text uses.
std::optional<std::string_view> bookingEventName(std::int64_t event);
std::optional<std::string_view> moneyTypeName(std::int64_t moneyType);

// EVENT_MONEYTYPE_DELTA_RESULT, e.g. BALL_UNLOCK_COIN_-300_20.
std::string ledgerChecksumText(std::string_view eventName, std::string_view moneyTypeName,
                               std::int64_t delta, std::int64_t result);

std::int64_t gameFlags(const GameReport& game, std::int64_t serverNow);
std::int64_t bookingFlags(const BookingReport& booking);

}  // namespace quarzo
