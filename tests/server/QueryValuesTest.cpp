// The value checks under every endpoint, without a server.
#include <climits>

#include <gtest/gtest.h>

#include "LedgerChecks.h"
#include "QueryValues.h"
#include "RequestError.h"
#include "engine/platform/Sha1.h"

namespace quarzo {
namespace {

// The cases sit on both sides of each limit: F4 8F BF BF is the last code point, and F4 90 80 80
// would be 0x110000, one past it. The NUL case gives its length, since a plain literal would end
// at the zero byte and pass as "nul". U+0085 is well-formed UTF-8 but refused as a control
// character.
TEST(CleanText, AcceptsUtf8AndRefusesBrokenOrControlBytes) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII 123", true},
        {"caf\xC3\xA9", true},
        {"\xF0\x9F\x8F\x80", true},   // U+1F3C0
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xC3", false},              // cut short
        {"\x80", false},              // stray continuation
        {"\xFF", false},
        {"tab\t", false},
        {"line\n", false},
        {std::string("nul\0", 4), false},
        {"del\x7F", false},
        {"c1\xC2\x85", false},  // U+0085
    };
    // PrintToString escapes the raw bytes, so a failing case can be read in the log.
    for (const auto& [text, clean] : cases) {
        EXPECT_EQ(isCleanText(text), clean) << testing::PrintToString(text);
    }
}

TEST(QueryValues, ReadsIntegersStrictlyWithinRange) {
    const auto values = QueryValues::parse(
        "a=42&b=-7&c=007&min=-9223372036854775808&max=9223372036854775807&sp=+1&plus=%2B1");
    EXPECT_EQ(values.integer("a", 0, 100), 42);
    EXPECT_EQ(values.integer("b", -10, 0), -7);
    // Leading zeros are allowed and do not mean octal.
    EXPECT_EQ(values.integer("c", 0, 10), 7);
    // Both ends of a range belong to it, and the extremes of 64 bits must be read without
    // overflow.
    EXPECT_EQ(values.integer("min", INT64_MIN, INT64_MAX), INT64_MIN);
    EXPECT_EQ(values.integer("max", INT64_MIN, INT64_MAX), INT64_MAX);
    EXPECT_THROW(values.integer("a", 0, 41), RequestError);
    EXPECT_THROW(values.integer("sp", 0, 10), RequestError);  // '+' decodes to a space
    EXPECT_THROW(values.integer("plus", 0, 10), RequestError);
    EXPECT_THROW(values.integer("missing", 0, 10), RequestError);
}

TEST(QueryValues, RefusesAmbiguousOrBrokenQueryText) {
    // A repeated name is refused instead of letting one value win. Broken escapes are refused in
    // names as well as in values, also when the text ends in the middle of one.
    for (const char* text : {"a=1&a=2", "a=%zz", "a=%", "%=1", "a=1&%4"}) {
        EXPECT_THROW(QueryValues::parse(text), RequestError) << text;
    }
    // Empty pieces between separators are skipped. A name without "=" still counts as present, and
    // "c=" gives empty text, not an error.
    const auto values = QueryValues::parse("&&a=1&&b&c=");
    EXPECT_TRUE(values.has("a"));
    EXPECT_TRUE(values.has("b"));
    EXPECT_EQ(values.text("c", 10), "");
}

TEST(QueryValues, ReadsDateTimesAsUtcSeconds) {
    const auto values =
        QueryValues::parse("t=2024-03-05%2010%3A20%3A30&bad=2024-03-05T10%3A20%3A30");
    // Midnight of that day is 1709596800, and 10:20:30 adds 37230 seconds. The refused value
    // differs only in having a T where the space belongs.
    EXPECT_EQ(values.dateTime("t"), 1709634030);
    EXPECT_THROW(values.dateTime("bad"), RequestError);
}

TEST(LedgerChecks, ChecksumTextAndDigestMatchTheGame) {
    EXPECT_EQ(ledgerChecksumText("SINGLE_ARCADE", "COIN", 50, 150), "SINGLE_ARCADE_COIN_50_150");
    EXPECT_EQ(ledgerChecksumText("BALL_UNLOCK", "COIN", -300, 20), "BALL_UNLOCK_COIN_-300_20");
    BookingReport row;
    row.event = 41;
    row.moneyType = 2;
    row.delta = -300;
    row.result = 20;
    row.checksum = "8CADC4DAB0639DCD35C84071536CADF8F50D0577";
    EXPECT_EQ(bookingFlags(row), 0);
    // The checksum stays as it was, so a result one higher no longer agrees with it.
    row.result = 21;
    EXPECT_EQ(bookingFlags(row), BOOKING_CHECKSUM_MISMATCH);
    // The result is still the wrong 21, yet only the unknown code is flagged: an event without a
    // name leaves no text to compare the checksum with.
    row.event = 42;
    EXPECT_EQ(bookingFlags(row), BOOKING_UNKNOWN_CODE);
}

TEST(LedgerChecks, GameFlagsNameEachImplausibility) {
    // Five goals allow scores from 10 to 15, two to three points each, so 12 fits. Every case
    // starts from this plausible game.
    GameReport game;
    game.level = 9901;
    game.shoot = 10;
    game.goal = 5;
    game.score = 12;
    game.startTime = game.startTimeLocal = 1000;
    game.endTime = game.endTimeLocal = 1060;
    EXPECT_EQ(gameFlags(game, 2000), 0);
    GameReport noGoals = game;
    // With no goals the allowed range shrinks to 0 alone, which is not a fault.
    noGoals.goal = noGoals.score = 0;
    EXPECT_EQ(gameFlags(noGoals, 2000), 0);

    const std::pair<void (*)(GameReport&), std::int64_t> cases[] = {
        {[](GameReport& g) {
             // Eleven goals exceed the ten shots. The score rises to 30, within 22 to 33, because
             // the old 12 would raise the score flag as well.
             g.goal = 11;
             g.score = 30;
         },
         GAME_GOAL_ABOVE_SHOOT},
        {[](GameReport& g) { g.score = 9; }, GAME_SCORE_OUT_OF_RANGE},
        {[](GameReport& g) { g.score = 16; }, GAME_SCORE_OUT_OF_RANGE},
        {[](GameReport& g) { g.endTime = 999; }, GAME_TIMES_DISORDERED},
        {[](GameReport& g) { g.endTimeLocal = 999; }, GAME_TIMES_DISORDERED},
        {[](GameReport& g) { g.endTime = 2601; }, GAME_ENDS_IN_FUTURE},
        {[](GameReport& g) { g.level = 9907; }, GAME_UNKNOWN_LEVEL},
    };
    for (const auto& [change, flag] : cases) {
        GameReport changed = game;
        change(changed);
        // The whole flag value is compared, so each change must break one rule and no other. The
        // future case ends 601 seconds after the clock of 2000 given here.
        EXPECT_EQ(gameFlags(changed, 2000), flag);
    }
}

}  // namespace
}  // namespace quarzo
