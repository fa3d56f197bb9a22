/*
 * Checks reported games and ledger bookings for plausibility and returns what is wrong as bit
 * flags, 0 meaning nothing was found. Game checks compare the report's own numbers and the
 * server's clock. A booking has its codes turned into names, which go into the text whose SHA-1
 * must equal the reported checksum. Nothing here keeps state or rejects a row.
 */
#include "LedgerChecks.h"

#include <fmt/format.h>

#include "engine/platform/Sha1.h"

namespace quarzo {
namespace {

struct Named {
    std::int64_t code;
    std::string_view name;
};

// These names are hashed into the checksum, so respelling one would flag bookings that matched
// before.
constexpr Named EVENTS[] = {
    {1, "SINGLE_ARCADE"},    {2, "SINGLE_TIME"},       {11, "VS_ARCADE"},
    {12, "VS_TIME"},         {21, "LEVEL_TRY"},        {31, "IAP"},
    {32, "DOUBLE_REWARDED"}, {33, "SHOP_REWARDED_AD"}, {41, "BALL_UNLOCK"},
    {43, "MACHINE_UNLOCK"},  {44, "NET_UNLOCK"},       {51, "ACHIEVE_CLAIM"},
    {61, "LUCKY_SHOT"},      {71, "REVIVE_SINGLE"},    {72, "REVIVE_LEVEL"},
    {76, "BOOSTER_BUY"},     {81, "ACCOUNT_RECOVERY"},
};

constexpr Named MONEY_TYPES[] = {{0, "NONE"}, {1, "GEM"}, {2, "COIN"}};

// Level codes of the single-player modes.
constexpr std::int64_t FIRST_LEVEL = 9901;
constexpr std::int64_t LAST_LEVEL = 9906;

// Slack for a game stamped by a client clock a little ahead of ours.
constexpr std::int64_t FUTURE_TOLERANCE_SECONDS = 600;

template <std::size_t N>
std::optional<std::string_view> nameOf(const Named (&table)[N], std::int64_t code) {
    for (const auto& entry : table) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> bookingEventName(std::int64_t event) {
    return nameOf(EVENTS, event);
}

std::optional<std::string_view> moneyTypeName(std::int64_t moneyType) {
    return nameOf(MONEY_TYPES, moneyType);
}

std::string ledgerChecksumText(std::string_view eventName, std::string_view moneyTypeName,
                               std::int64_t delta, std::int64_t result) {
    return fmt::format("{}_{}_{}_{}", eventName, moneyTypeName, delta, result);
}

std::int64_t gameFlags(const GameReport& game, std::int64_t serverNow) {
    std::int64_t flags = 0;
    // The checks are independent and their bits add up: goal 10, shoot 8 and score 35 give 1 + 2 =
    // 3.
    if (game.goal > game.shoot) {
        flags |= GAME_GOAL_ABOVE_SHOOT;
    }
    // Both bounds are allowed: a goal of 10 accepts scores 20 to 30, and a goal of 0 accepts just
    // 0.
    if (game.score < 2 * game.goal || game.score > 3 * game.goal) {
        flags |= GAME_SCORE_OUT_OF_RANGE;
    }
    if (game.endTime < game.startTime || game.endTimeLocal < game.startTimeLocal) {
        flags |= GAME_TIMES_DISORDERED;
    }
    if (game.endTime > serverNow + FUTURE_TOLERANCE_SECONDS) {
        flags |= GAME_ENDS_IN_FUTURE;
    }
    if (game.level < FIRST_LEVEL || game.level > LAST_LEVEL) {
        flags |= GAME_UNKNOWN_LEVEL;
    }
    return flags;
}

std::int64_t bookingFlags(const BookingReport& booking) {
    const auto event = bookingEventName(booking.event);
    const auto money = moneyTypeName(booking.moneyType);
    // Without both names there is no text to hash, so an unknown code is reported alone, without a
    // checksum verdict.
    if (!event || !money) {
        return BOOKING_UNKNOWN_CODE;
    }
    const std::string expected =
        engine::sha1Hex(ledgerChecksumText(*event, *money, booking.delta, booking.result), true);
    return booking.checksum == expected ? std::int64_t{0} : std::int64_t{BOOKING_CHECKSUM_MISMATCH};
}

}  // namespace quarzo
