#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "StorageRecords.h"

// The one condition on a `games` row that lets it reach a leaderboard. Every leaderboard query
// and the indexes they read are written with it, so a stricter rule is a change here.
#define QUARZO_RANKED_GAME "flags = 0"

namespace quarzo {

// The same rule for a game in memory (a new game that ranks ends the reuse of cached boards).
inline bool isRankedGame(std::int64_t flags) {
    return flags == 0;
}

// Leaderboard days are whole UTC days of Unix seconds; the databases index `end_time / 86400`.
inline constexpr std::int64_t RANK_DAY_SECONDS = 86400;

// Keeps the best game of each player among the rows offered (higher score, then the earlier
// time) and lists the leaders. Both storage backends feed it from their own queries.
class BestPerPlayer {
  public:
    void offer(std::int64_t uid, std::int64_t score, std::int64_t time);
    // Each player's better game of the two sets.
    void merge(const BestPerPlayer& other);
    std::size_t players() const { return _best.size(); }
    // Leaders best first: score descending, then time ascending, then uid ascending. The entries
    // carry uid, score and time; the caller fills in names and avatars.
    std::vector<RankEntry> leaders(int limit) const;

  private:
    struct Best {
        std::int64_t score;
        std::int64_t time;
    };
    std::unordered_map<std::int64_t, Best> _best;
};

// What a backend reads for `selectLeaders`, all among ranked games of one level.
class RankReader {
  public:
    virtual ~RankReader() = default;
    struct EndRange {
        std::int64_t earliest;
        std::int64_t latest;
    };
    // The end times of the level's first and last ranked game; none when it has no game.
    virtual std::optional<EndRange> endRange(std::int64_t level) = 0;
    // Offers every game that ended in [from, to) when there are fewer than `cap` of them;
    // otherwise offers none and answers false.
    virtual bool readEnded(std::int64_t level, std::int64_t from, std::int64_t to, std::int64_t cap,
                           BestPerPlayer& best) = 0;
    // Offers the games of day `day` (end_time / 86400) that ended at or after `from`, best first,
    // until `limit` players are held.
    virtual void walkDay(std::int64_t level, std::int64_t day, std::int64_t from, int limit,
                         BestPerPlayer& best) = 0;
    // Offers the best `limit` players of each day from `firstDay` to `lastDay` (whole days). By
    // default one `walkDay` a day; a backend may read them all at once.
    virtual void walkWholeDays(std::int64_t level, std::int64_t firstDay, std::int64_t lastDay,
                               int limit, BestPerPlayer& best);
    // Offers the games that ended at or after `from`, best first, until `limit` players are held.
    virtual void walkPeriod(std::int64_t level, std::int64_t from, int limit,
                            BestPerPlayer& best) = 0;
};

struct RankPlanLimits {
    // A partial day at the period's start with fewer games than this is read whole; a fuller
    // one is walked best first.
    std::int64_t edgeReadRows;
};

// The leaders of the games that ended at or after `since`, read day by day: each day of the
// period gives its own best `limit` players (the start's partial day only its games from `since`
// on), and every player of the overall leaders is among the leaders of the day of their best game.
// A period of many days against the level's history is instead walked best first as a whole.
std::vector<RankEntry> selectLeaders(RankReader& reader, std::int64_t level, std::int64_t since,
                                     int limit, const RankPlanLimits& limits);

}  // namespace quarzo
