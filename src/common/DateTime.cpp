/*
 * Converts between calendar dates, text, Unix seconds, the system clock and a single count of
 * 100-nanosecond ticks that starts at 0001-01-01. Dates become ticks through a day count relative
 * to 1970, and the Civil helpers turn ticks back into year, month and day. Text and clock readings
 * in local time pass through fromParts(), which checks their ranges. Input outside the calendar
 * gives an empty optional, while out-of-range Unix seconds and overflowing sums give the minimum
 * or maximum.
 */
#include "common/DateTime.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace quarzo {
namespace {

constexpr std::int64_t DAYS_FROM_YEAR_ONE_TO_UNIX_EPOCH = 719'162;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before, so 2024-02-29 has y = 2023.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 1970-01-01, era 4 gives 584388 and the day of the
    // era is 135080; together they make 719468, so the result is 0.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of daysFromCivil.
Civil civilFromDays(std::int64_t daysSinceUnixEpoch) {
    const std::int64_t z = daysSinceUnixEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = static_cast<int>(z - era * 146097);
    // Removes the leap days before dividing by 365, which keeps the year within 0 to 399: the
    // era's last day, 146096, becomes 145999 and gives 399.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 9 is December and 10 is January; January and February
    // then add one to the year below.
    const int month = mp < 10 ? mp + 3 : mp - 9;
    const int year = static_cast<int>(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

Civil civilOf(std::int64_t ticks) {
    // The division drops the time of day. Tick 0 gives day -719162, which is 0001-01-01.
    return civilFromDays(ticks / TimeSpan::TICKS_PER_DAY - DAYS_FROM_YEAR_ONE_TO_UNIX_EPOCH);
}

// Reads exactly `width` ASCII digits; -1 when any of them is not a digit.
int readDigits(std::string_view text, std::size_t pos, std::size_t width) {
    int value = 0;
    // There is no bounds check here: parse() confirms the length of 19 before it calls this.
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

DateTime fromTm(const std::tm& parts, std::int64_t subSecondTicks) {
    // A leap second (tm_sec 60) is folded into the second before it.
    const int second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    // std::tm counts years from 1900 and months from 0. Parts that fromParts() refuses give min().
    const auto whole = DateTime::fromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                           parts.tm_hour, parts.tm_min, second);
    return whole ? *whole + TimeSpan(subSecondTicks) : DateTime::min();
}

struct ClockReading {
    std::time_t seconds;
    std::int64_t subSecondTicks;
};

ClockReading readSystemClock() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // Rounding down keeps the remainder non-negative even before 1970: -0.25 s becomes second -1
    // plus 7,500,000 ticks.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto rest = duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count() / 100;
    return {static_cast<std::time_t>(wholeSeconds.count()), static_cast<std::int64_t>(rest)};
}

}  // namespace

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
    // The month is checked before daysInMonth() uses it as an array index, so this order matters.
    // 2024-02-29 passes and 2023-02-29 does not.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(year, month, day) + DAYS_FROM_YEAR_ONE_TO_UNIX_EPOCH;
    return DateTime(days * TimeSpan::TICKS_PER_DAY + hour * TimeSpan::TICKS_PER_HOUR +
                    minute * TimeSpan::TICKS_PER_MINUTE + second * TimeSpan::TICKS_PER_SECOND);
}

DateTime DateTime::fromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t LOWEST = -UNIX_EPOCH_TICKS / TimeSpan::TICKS_PER_SECOND;
    constexpr std::int64_t HIGHEST = (MAX_TICKS - UNIX_EPOCH_TICKS) / TimeSpan::TICKS_PER_SECOND;
    // Both limits are tested before the multiplication below, so an extreme input is clamped
    // instead of overflowing.
    if (seconds <= LOWEST) {
        return min();
    }
    if (seconds > HIGHEST) {
        return max();
    }
    return DateTime(UNIX_EPOCH_TICKS + seconds * TimeSpan::TICKS_PER_SECOND);
}

std::int64_t DateTime::toUnixSeconds() const {
    const std::int64_t sinceEpoch = _ticks - UNIX_EPOCH_TICKS;
    // Floor division, so times before 1970 round toward the past like every other second.
    std::int64_t seconds = sinceEpoch / TimeSpan::TICKS_PER_SECOND;
    // One tick before 1970 divides to 0 with remainder -1, so the result is corrected to -1.
    if (sinceEpoch % TimeSpan::TICKS_PER_SECOND < 0) {
        --seconds;
    }
    return seconds;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    // The length test comes first because the indexing after it needs all 19 characters, as in
    // "2024-03-05 07:08:09".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const int year = readDigits(text, 0, 4);
    const int month = readDigits(text, 5, 2);
    const int day = readDigits(text, 8, 2);
    const int hour = readDigits(text, 11, 2);
    const int minute = readDigits(text, 14, 2);
    const int second = readDigits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    // Digits alone do not make a date: "0000" as the year or "13" as the month gets this far and
    // is refused here.
    return fromParts(year, month, day, hour, minute, second);
}

std::string DateTime::format() const {
    const Civil civil = civilOf(_ticks);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", civil.year, civil.month, civil.day,
                       hour(), minute(), second());
}

DateTime DateTime::now() {
    const ClockReading reading = readSystemClock();
    std::tm parts{};
    localtime_r(&reading.seconds, &parts);
    return fromTm(parts, reading.subSecondTicks);
}

DateTime DateTime::utcNow() {
    const ClockReading reading = readSystemClock();
    return fromUnixSeconds(reading.seconds) + TimeSpan(reading.subSecondTicks);
}

int DateTime::year() const {
    return civilOf(_ticks).year;
}
int DateTime::month() const {
    return civilOf(_ticks).month;
}
int DateTime::day() const {
    return civilOf(_ticks).day;
}

DateTime DateTime::operator+(TimeSpan span) const {
    std::int64_t sum = 0;
    // On 64-bit overflow the sign of the span tells which end was passed.
    if (__builtin_add_overflow(_ticks, span.ticks(), &sum)) {
        return span.ticks() > 0 ? max() : min();
    }
    return fromTicks(sum);
}

DateTime DateTime::operator-(TimeSpan span) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(_ticks, span.ticks(), &difference)) {
        // The ends are swapped compared with addition, since taking away a positive span moves
        // toward the minimum.
        return span.ticks() > 0 ? min() : max();
    }
    return fromTicks(difference);
}

}  // namespace quarzo
