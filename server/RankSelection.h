#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "StorageRecords.h"

namespace quarzo {

// Keeps the best game of each player among the rows offered (higher score, then the earlier
// time) and lists the leaders. Both storage backends feed it from their own queries.
class BestPerPlayer {
  public:
    void offer(std::int64_t uid, std::int64_t score, std::int64_t time);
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

}  // namespace quarzo
