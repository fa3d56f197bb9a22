#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>

namespace quarzo {

// Leaderboard replies by level and period, reused for a short time: many players open the same
// board at once, and a reply costs an index walk. Storing a new unflagged game of a level ends
// the reuse of that level's replies.
class RankCache {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RankCache(std::chrono::milliseconds lifetime) : _lifetime(lifetime) {}

    std::optional<std::string> find(std::int64_t level, std::int64_t days);
    // `generation` is what `generationOf(level)` returned before the reply was built, so a game
    // stored meanwhile keeps the possibly stale reply out.
    void store(std::int64_t level, std::int64_t days, std::uint64_t generation, std::string body);
    std::uint64_t generationOf(std::int64_t level);
    void invalidate(std::int64_t level);

  private:
    struct Entry {
        Clock::time_point expires;
        std::uint64_t generation;
        std::string body;
    };

    std::chrono::milliseconds _lifetime;
    std::uint64_t generationLocked(std::int64_t level) const;

    std::shared_mutex _mutex;
    std::map<std::pair<std::int64_t, std::int64_t>, Entry> _entries;
    std::map<std::int64_t, std::uint64_t> _generations;
};

}  // namespace quarzo
