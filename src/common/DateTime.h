#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarzo {

// A signed length of time in ticks of 100 ns, the resolution of DateTime.
class TimeSpan {
  public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan fromMilliseconds(std::int64_t ms) {
        return TimeSpan(ms * TICKS_PER_MILLISECOND);
    }
    static constexpr TimeSpan fromSeconds(std::int64_t s) { return TimeSpan(s * TICKS_PER_SECOND); }
    static constexpr TimeSpan fromMinutes(std::int64_t m) { return TimeSpan(m * TICKS_PER_MINUTE); }
    static constexpr TimeSpan fromHours(std::int64_t h) { return TimeSpan(h * TICKS_PER_HOUR); }
    static constexpr TimeSpan fromDays(std::int64_t d) { return TimeSpan(d * TICKS_PER_DAY); }

    constexpr std::int64_t ticks() const { return _ticks; }
    // Whole-unit components, truncated toward zero like their .NET namesakes.
    constexpr std::int64_t days() const { return _ticks / TICKS_PER_DAY; }
    constexpr int hours() const { return static_cast<int>((_ticks / TICKS_PER_HOUR) % 24); }
    constexpr int minutes() const { return static_cast<int>((_ticks / TICKS_PER_MINUTE) % 60); }
    constexpr int seconds() const { return static_cast<int>((_ticks / TICKS_PER_SECOND) % 60); }

    constexpr double totalDays() const { return static_cast<double>(_ticks) / TICKS_PER_DAY; }
    constexpr double totalHours() const { return static_cast<double>(_ticks) / TICKS_PER_HOUR; }
    constexpr double totalMinutes() const { return static_cast<double>(_ticks) / TICKS_PER_MINUTE; }
    constexpr double totalSeconds() const { return static_cast<double>(_ticks) / TICKS_PER_SECOND; }
    constexpr double totalMilliseconds() const {
        return static_cast<double>(_ticks) / TICKS_PER_MILLISECOND;
    }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    std::int64_t _ticks = 0;
};

// A calendar date and time of day without a time zone, from 0001-01-01 00:00:00 to
// 9999-12-31 23:59:59.9999999 in ticks of 100 ns (the range and resolution the game's data uses).
// Arithmetic saturates at both ends instead of failing, so a clock can never leave the range.
class DateTime {
  public:
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    constexpr DateTime() = default;

    static constexpr DateTime min() { return DateTime(0); }
    static constexpr DateTime max() { return DateTime(MAX_TICKS); }
    // Out-of-range ticks are clamped into the range.
    static constexpr DateTime fromTicks(std::int64_t ticks) { return DateTime(clampTicks(ticks)); }
    // Empty when any part is out of its calendar range.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
    static DateTime fromUnixSeconds(std::int64_t seconds);

    // Exactly "yyyy-MM-dd HH:mm:ss" (24-hour clock, ASCII digits, nothing before or after).
    static std::optional<DateTime> parse(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss"; fractions of a second are dropped.
    std::string format() const;

    // The local wall clock (the device's time zone) and the UTC clock.
    static DateTime now();
    static DateTime utcNow();

    constexpr std::int64_t ticks() const { return _ticks; }
    std::int64_t toUnixSeconds() const;
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((_ticks / TimeSpan::TICKS_PER_HOUR) % 24); }
    int minute() const { return static_cast<int>((_ticks / TimeSpan::TICKS_PER_MINUTE) % 60); }
    int second() const { return static_cast<int>((_ticks / TimeSpan::TICKS_PER_SECOND) % 60); }
    int millisecond() const {
        return static_cast<int>((_ticks / TimeSpan::TICKS_PER_MILLISECOND) % 1000);
    }
    // Midnight of the same day.
    DateTime date() const { return DateTime(_ticks - _ticks % TimeSpan::TICKS_PER_DAY); }

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

  private:
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    static constexpr std::int64_t clampTicks(std::int64_t ticks) {
        return ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks);
    }

    std::int64_t _ticks = 0;
};

}  // namespace quarzo
