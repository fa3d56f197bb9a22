#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "common/DateTime.h"

namespace quarzo {

// One leaderboard row as the server sent it.
struct RankDataPracticeItem {
    int rank = 0;  // the row's position in the server's list, from 1
    std::int64_t uid = 0;
    std::string uname;  // may be empty: the row then shows a name made from the uid
    int avatarId = 1;   // 1 or more
    int score = 0;
    DateTime time;  // when the score was made, server time

    RankDataPracticeItem() = default;
    RankDataPracticeItem(int rank, std::int64_t uid, std::string uname, int avatarId, int score,
                         DateTime time)
        : rank(rank),
          uid(uid),
          uname(std::move(uname)),
          avatarId(avatarId),
          score(score),
          time(time) {}
};

}  // namespace quarzo
