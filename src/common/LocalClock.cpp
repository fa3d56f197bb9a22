/*
 * Turns epoch milliseconds into a local DateTime through localtime_r. now() only picks the source,
 * the engine's frame time or else the OS clock, and fromEpochMillis does the conversion.
 */
#include "common/LocalClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"

namespace quarzo {

DateTime LocalClock::now() {
    if (engine::Engine* engine = engine::Engine::currentOrNull())
        return fromEpochMillis(engine->time().epochMillis);
    using namespace std::chrono;
    return fromEpochMillis(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

DateTime LocalClock::fromEpochMillis(long long epochMillis) {
    long long seconds = epochMillis / 1000;
    long long millis = epochMillis % 1000;
    // Division truncates toward zero, so -1 ms gives second 0 and millis -1; this makes it second
    // -1 and millis 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&whole, &parts);
    // tm_sec can be 60 on a leap second, which fromParts would refuse.
    const int second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    const auto local = DateTime::fromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                           parts.tm_hour, parts.tm_min, second);
    return local ? *local + TimeSpan::fromMilliseconds(millis) : DateTime::min();
}

}  // namespace quarzo
