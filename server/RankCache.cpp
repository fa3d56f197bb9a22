#include "RankCache.h"

namespace quarzo {
namespace {

// Enough for every level and period a client can ask for without letting odd requests grow it.
constexpr std::size_t MAX_ENTRIES = 4096;

}  // namespace

std::optional<std::string> RankCache::find(std::int64_t level, std::int64_t days) {
    if (_lifetime.count() <= 0) {
        return std::nullopt;
    }
    // Readers share the lock: a popular board is read by every server thread at once.
    std::shared_lock<std::shared_mutex> lock(_mutex);
    const auto it = _entries.find({level, days});
    if (it == _entries.end() || it->second.expires <= Clock::now() ||
        it->second.generation != generationLocked(level)) {
        return std::nullopt;
    }
    return it->second.body;
}

void RankCache::store(std::int64_t level, std::int64_t days, std::uint64_t generation,
                      std::string body) {
    if (_lifetime.count() <= 0) {
        return;
    }
    std::unique_lock<std::shared_mutex> lock(_mutex);
    if (generation != generationLocked(level)) {
        return;
    }
    if (_entries.size() >= MAX_ENTRIES) {
        _entries.clear();
    }
    _entries[{level, days}] = Entry{Clock::now() + _lifetime, generation, std::move(body)};
}

std::uint64_t RankCache::generationOf(std::int64_t level) {
    std::shared_lock<std::shared_mutex> lock(_mutex);
    return generationLocked(level);
}

std::uint64_t RankCache::generationLocked(std::int64_t level) const {
    const auto it = _generations.find(level);
    return it == _generations.end() ? 0 : it->second;
}

void RankCache::invalidate(std::int64_t level) {
    std::unique_lock<std::shared_mutex> lock(_mutex);
    ++_generations[level];
}

}  // namespace quarzo
