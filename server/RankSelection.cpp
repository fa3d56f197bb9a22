#include "RankSelection.h"

#include <algorithm>

namespace quarzo {
namespace {

bool ranksBefore(const RankEntry& a, const RankEntry& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    if (a.time != b.time) {
        return a.time < b.time;
    }
    return a.uid < b.uid;
}

}  // namespace

void BestPerPlayer::offer(std::int64_t uid, std::int64_t score, std::int64_t time) {
    auto [it, inserted] = _best.try_emplace(uid, Best{score, time});
    if (!inserted &&
        (score > it->second.score || (score == it->second.score && time < it->second.time))) {
        it->second = Best{score, time};
    }
}

std::vector<RankEntry> BestPerPlayer::leaders(int limit) const {
    std::vector<RankEntry> entries;
    entries.reserve(_best.size());
    for (const auto& [uid, best] : _best) {
        RankEntry entry;
        entry.uid = uid;
        entry.score = best.score;
        entry.time = best.time;
        entries.push_back(std::move(entry));
    }
    const auto count = std::min<std::size_t>(entries.size(), static_cast<std::size_t>(limit));
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count),
                      entries.end(), ranksBefore);
    entries.resize(count);
    return entries;
}

}  // namespace quarzo
