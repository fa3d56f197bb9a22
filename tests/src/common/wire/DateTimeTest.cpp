/*
 * Checks DateTime and TimeSpan: strict parsing and formatting, the ends of the range, Unix
 * seconds, arithmetic that saturates instead of overflowing, and the two clocks. Values are
 * counted in ticks of 100 ns from the start of year 1, while the text form holds whole seconds
 * only. Many tests use parse() and format() to build and compare values, so a fault there shows up
 * in them too.
 */
#include "common/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include <chrono>

namespace quarzo {
namespace {

TEST(DateTimeParse, AcceptsExactTextsAndRoundTrips) {
    // Covers both ends of the range and two leap days; 2000 is a leap year because it divides by
    // 400.
    for (const char* text : {"0001-01-01 00:00:00", "1970-01-01 00:00:00", "2024-02-29 23:59:59",
                             "2000-02-29 12:00:00", "2024-03-05 10:20:30", "9999-12-31 23:59:59"}) {
        const auto parsed = DateTime::parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->format(), text);
    }
}

TEST(DateTimeParse, RefusesAnythingNotExact) {
    // Beyond missing parts and values out of range, some entries catch shortcuts. The one with
    // hour "1" and a trailing space has the full 19 characters, so a length check alone would let
    // it through. "+024" would pass a number parser that takes signs, 1900 is no leap year
    // although it divides by 4, and the last entry uses full-width digits.
    const char* cases[] = {
        "",
        "2024-03-05",
        "2024-03-05 10:20",
        "2024-03-05T10:20:30",
        " 2024-03-05 10:20:30",
        "2024-03-05 10:20:30 ",
        "2024-03-05 10:20:30.5",
        "2024-3-05 10:20:30",
        "2024-03-05 1:20:30 ",
        "0000-01-01 00:00:00",
        "2024-00-05 10:20:30",
        "2024-13-05 10:20:30",
        "2024-02-30 10:20:30",
        "2023-02-29 10:20:30",
        "1900-02-29 10:20:30",
        "2024-04-31 10:20:30",
        "2024-03-05 24:00:00",
        "2024-03-05 10:60:30",
        "2024-03-05 10:20:60",
        "2024-03-05 10:2a:30",
        "+024-03-05 10:20:30",
        "2024/03/05 10:20:30",
        "１０２４-03-05 10:20:30",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(DateTime::parse(text).has_value()) << text;
    }
}

TEST(DateTime, MinAndMaxMatchTheDotNetRange) {
    EXPECT_EQ(DateTime::min().format(), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime::max().format(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime::max().ticks(), 3'155'378'975'999'999'999);
    EXPECT_EQ(DateTime::max().millisecond(), 999);
    // The text has no fraction, so the parsed value lies one tick short of a full second
    // (10,000,000 ticks) below the maximum.
    EXPECT_EQ(DateTime::max() - *DateTime::parse("9999-12-31 23:59:59"), TimeSpan(9'999'999));
    EXPECT_EQ(DateTime().ticks(), 0);
}

TEST(DateTime, UnixEpochAndComponents) {
    const DateTime epoch = DateTime::fromUnixSeconds(0);
    EXPECT_EQ(epoch.format(), "1970-01-01 00:00:00");
    EXPECT_EQ(epoch.ticks(), DateTime::UNIX_EPOCH_TICKS);

    const DateTime t = DateTime::fromUnixSeconds(1709634030);  // 2024-03-05 10:20:30 UTC
    EXPECT_EQ(t.format(), "2024-03-05 10:20:30");
    EXPECT_EQ(t.toUnixSeconds(), 1709634030);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.day(), 5);
    EXPECT_EQ(t.hour(), 10);
    EXPECT_EQ(t.minute(), 20);
    EXPECT_EQ(t.second(), 30);
    EXPECT_EQ(t.date().format(), "2024-03-05 00:00:00");
    // Times before the epoch count backwards by whole seconds, and the conversion back keeps the
    // sign.
    EXPECT_EQ(DateTime::fromUnixSeconds(-1).format(), "1969-12-31 23:59:59");
    EXPECT_EQ(DateTime::fromUnixSeconds(-1).toUnixSeconds(), -1);
}

TEST(DateTime, ArithmeticCrossesCalendarBoundaries) {
    const DateTime t = *DateTime::parse("2023-12-31 23:59:59");
    EXPECT_EQ((t + TimeSpan::fromSeconds(1)).format(), "2024-01-01 00:00:00");
    // 31 days lead to 31 January and the other 29 to 29 February, so the leap day is counted.
    EXPECT_EQ((t + TimeSpan::fromDays(60)).format(), "2024-02-29 23:59:59");
    EXPECT_EQ((t - TimeSpan::fromHours(48)).format(), "2023-12-29 23:59:59");
    DateTime u = t;
    u += TimeSpan::fromMilliseconds(1500);
    // The sum is half a second past midnight; format() drops the fraction and millisecond() still
    // shows it.
    EXPECT_EQ(u.format(), "2024-01-01 00:00:00");
    EXPECT_EQ(u.millisecond(), 500);
    u -= TimeSpan::fromMilliseconds(1500);
    EXPECT_EQ(u, t);
}

TEST(DateTime, ArithmeticSaturatesAtTheEnds) {
    EXPECT_EQ(DateTime::max() + TimeSpan::fromSeconds(1), DateTime::max());
    EXPECT_EQ(DateTime::min() - TimeSpan::fromSeconds(1), DateTime::min());
    // The largest date plus INT64_MAX ticks does not fit in 64 bits, so clamping the result of a
    // plain sum would not be enough. INT64_MAX seconds turned into ticks, below, has the same
    // problem.
    EXPECT_EQ(DateTime::max() + TimeSpan(INT64_MAX), DateTime::max());
    EXPECT_EQ(DateTime::min() - TimeSpan(INT64_MAX), DateTime::min());
    EXPECT_EQ(DateTime::min() + TimeSpan(INT64_MIN), DateTime::min());
    EXPECT_EQ(DateTime::fromTicks(-5), DateTime::min());
    EXPECT_EQ(DateTime::fromUnixSeconds(INT64_MAX), DateTime::max());
    EXPECT_EQ(DateTime::fromUnixSeconds(INT64_MIN), DateTime::min());
}

TEST(TimeSpan, ComponentsAndTotals) {
    const TimeSpan span = TimeSpan::fromDays(2) + TimeSpan::fromHours(3) +
                          TimeSpan::fromMinutes(4) + TimeSpan::fromSeconds(5) +
                          TimeSpan::fromMilliseconds(500);
    EXPECT_EQ(span.days(), 2);
    // Components are what is left after the larger units: 3, not the 51 hours of the whole span.
    // The total functions give the whole span in one unit.
    EXPECT_EQ(span.hours(), 3);
    EXPECT_EQ(span.minutes(), 4);
    EXPECT_EQ(span.seconds(), 5);
    EXPECT_DOUBLE_EQ(span.totalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5.5);
    EXPECT_DOUBLE_EQ(TimeSpan::fromMinutes(11 * 60 + 59).totalHours(), 11.0 + 59.0 / 60.0);
    EXPECT_DOUBLE_EQ(TimeSpan::fromHours(36).totalDays(), 1.5);
    // A negative span splits toward zero into -2 days and -3 hours, rather than -3 days and a
    // positive rest.
    EXPECT_EQ((-span).days(), -2);
    EXPECT_EQ((-span).hours(), -3);
    EXPECT_LT(-span, span);
    const DateTime a = *DateTime::parse("2024-03-05 10:20:30");
    const DateTime b = *DateTime::parse("2024-03-05 22:20:30");
    EXPECT_DOUBLE_EQ((b - a).totalHours(), 12.0);
    EXPECT_DOUBLE_EQ((a - b).totalHours(), -12.0);
}

TEST(DateTimeClock, UtcNowFollowsTheSystemClock) {
    // std::time may lag the system clock by a tick, so both ends come from the same clock.
    using std::chrono::system_clock;
    const auto secondsOf = [](system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    // All three readings are cut to whole seconds, so the middle one must lie between the outer
    // two even when a second turns over during the test.
    const std::int64_t before = secondsOf(system_clock::now());
    const std::int64_t utc = DateTime::utcNow().toUnixSeconds();
    const std::int64_t after = secondsOf(system_clock::now());
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);
}

TEST(DateTimeClock, NowIsLocalTime) {
    // Read before DateTime::now(), so the gap checked below cannot be negative unless the clock is
    // set back in between.
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0. A leap second of 60 is lowered to 59,
    // since the result is dereferenced unchecked and DateTime's text form refuses 60 too.
    const DateTime expected =
        *DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    const TimeSpan gap = DateTime::now() - expected;
    EXPECT_GE(gap.totalSeconds(), 0.0);
    // The expected time lost its fraction, so a gap of up to a second is normal; the rest allows
    // for a slow machine. A time zone mix-up would be off by far more.
    EXPECT_LT(gap.totalSeconds(), 5.0);
}

}  // namespace
}  // namespace quarzo
