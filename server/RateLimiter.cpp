#include "RateLimiter.h"

#include <algorithm>

namespace quarzo {
namespace {

// Past this many tracked clients, buckets that are full again are dropped.
constexpr std::size_t MAX_TRACKED_CLIENTS = 100000;

}  // namespace

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    if (!enabled()) {
        return true;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_buckets.size() >= MAX_TRACKED_CLIENTS) {
        forgetIdle(now);
        // Every client busy at once: start afresh rather than grow without bound.
        if (_buckets.size() >= MAX_TRACKED_CLIENTS) {
            _buckets.clear();
        }
    }
    auto [it, inserted] = _buckets.try_emplace(client, Bucket{_burst, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(_burst, bucket.tokens + std::max(0.0, elapsed) * _perSecond);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + elapsed * _perSecond >= _burst) {
            it = _buckets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quarzo
