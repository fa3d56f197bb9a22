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

void BestPerPlayer::merge(const BestPerPlayer& other) {
    for (const auto& [uid, best] : other._best) {
        offer(uid, best.score, best.time);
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

void RankReader::walkWholeDays(std::int64_t level, std::int64_t firstDay, std::int64_t lastDay,
                               int limit, BestPerPlayer& best) {
    for (std::int64_t day = firstDay; day <= lastDay; ++day) {
        BestPerPlayer ofDay;
        walkDay(level, day, day * RANK_DAY_SECONDS, limit, ofDay);
        best.merge(ofDay);
    }
}

std::vector<RankEntry> selectLeaders(RankReader& reader, std::int64_t level, std::int64_t since,
                                     int limit, const RankPlanLimits& limits) {
    BestPerPlayer best;
    if (limit <= 0) {
        return {};
    }
    const auto range = reader.endRange(level);
    if (!range || range->latest < since) {
        return {};
    }
    // Days as the databases count them (division towards zero), which is the calendar day only
    // for times from 1970 on: a period reaching before that is walked whole.
    const std::int64_t first = since / RANK_DAY_SECONDS;
    const std::int64_t last = range->latest / RANK_DAY_SECONDS;
    const std::int64_t days = last - first + 1;
    const std::int64_t history =
        last - std::max<std::int64_t>(range->earliest, 0) / RANK_DAY_SECONDS + 1;
    // A day's walk reads about `limit` rows; the walk of the whole period reads about `limit`
    // rows of the period among those of every day, so it wins once days * days pass the history.
    if (since < 0 || days * days > 2 * history) {
        reader.walkPeriod(level, since, limit, best);
        return best.leaders(limit);
    }
    std::int64_t firstWhole = first;
    const std::int64_t firstStart = first * RANK_DAY_SECONDS;
    if (since > firstStart) {
        // The period starts within its first day: only that day's games from `since` on count.
        const std::int64_t firstEnd = firstStart + RANK_DAY_SECONDS;
        if (!reader.readEnded(level, since, firstEnd, limits.edgeReadRows, best)) {
            BestPerPlayer ofDay;
            reader.walkDay(level, first, since, limit, ofDay);
            best.merge(ofDay);
        }
        ++firstWhole;
    }
    if (firstWhole <= last) {
        reader.walkWholeDays(level, firstWhole, last, limit, best);
    }
    return best.leaders(limit);
}

}  // namespace quarzo
