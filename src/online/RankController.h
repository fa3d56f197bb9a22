#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "online/RankDataPracticeItem.h"

namespace quarzo {

class ServerReply;

// Fetches the leaderboards from the game server ("/queryrank") and keeps them for the run, one
// list per level code and period in days. A reply that brings a list sends "rank_receive" with
// "level" and "days"; a request that brings none (no connection, an error status, a reply that
// is not JSON) sends RANK_FAIL with the same keys and leaves the cached list as it was, so the
// screen can stop waiting and offer a retry. A persistent singleton.
class RankController : public engine::Component {
  public:
    static constexpr const char* RANK_FAIL = "rank_fail";

    static RankController* instance;

    // Level code -> period in days -> rows. Lists are made on first use and then kept: a reply
    // refills its list in place, so a reference taken earlier sees the new rows.
    std::map<int, std::map<int, std::vector<RankDataPracticeItem>>> rankPractice;

    std::string typeName() const override { return "RankController"; }
    void awake() override;
    void onDestroy() override;

    std::vector<RankDataPracticeItem>& getRankPractice(int level, int days);
    // Starts the request for the pair and returns at once.
    void RequestForLevel(int level, int daysRange);

    // Refills `rows` from the elements of a reply's "ranks" in array order, each ranked by its
    // position + 1. An element whose "time" is missing or is not a date-time is left out and
    // logged; the others still arrive.
    static void readRanks(const ServerReply& reply, std::vector<RankDataPracticeItem>& rows);

  private:
    [[nodiscard]] engine::Task _RequestForLevel(int level, int daysRange);
    void notify(const char* name, int level, int daysRange);
};

}  // namespace quarzo
