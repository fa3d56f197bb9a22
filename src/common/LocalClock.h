#pragma once
#include "common/DateTime.h"

namespace quarzo {

// The device's local wall clock as the game sees it: the engine's frame time (which follows the
// virtual clock in headless runs), in the device's time zone. Without a running engine, the OS
// clock.
class LocalClock {
  public:
    static DateTime now();
    // Unix milliseconds as local date-time.
    static DateTime fromEpochMillis(long long epochMillis);
};

}  // namespace quarzo
