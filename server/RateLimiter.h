#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quarzo {

// A token bucket per client address: `burst` requests at once, refilled at `perSecond`.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : _perSecond(perSecond), _burst(burst) {}

    bool enabled() const { return _perSecond > 0; }
    // True when the client may make one more request now.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };

    void forgetIdle(Clock::time_point now);

    double _perSecond;
    double _burst;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace quarzo
