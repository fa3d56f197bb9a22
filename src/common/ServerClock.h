#pragma once
#include <functional>

#include "common/DateTime.h"

namespace quarzo {

// The game server's clock as the local store stamps its rows with it. The store sits below
// the online services that keep that clock, so the keeper (TimeManager) hands its reading in
// here while it lives; without one the clock reads 1970-01-01 00:00:00.
class ServerClock {
  public:
    using Source = std::function<DateTime()>;

    static DateTime now();
    static void setSource(Source source);
};

}  // namespace quarzo
