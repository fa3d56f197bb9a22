#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataLevelTry.h"

namespace quarzo {

// The game-session log (table t_level_try): a row is inserted when a game starts and completed
// when it ends; finished rows are the second upload queue. Keeps nothing in memory.
class DataLevelsTry {
  public:
    static constexpr const char* TABLE_NAME = "t_level_try";
    static constexpr const char* KEY_NAME_ID = "id";
    static constexpr const char* KEY_NAME_SERVER_ID = "server_id";
    static constexpr const char* KEY_NAME_LEVEL = "level";
    static constexpr const char* KEY_NAME_PASS = "pass";
    static constexpr const char* KEY_NAME_SCORE = "score";
    static constexpr const char* KEY_NAME_BOOSTERS = "boosters";
    static constexpr const char* KEY_NAME_INTER_AD = "inter_ad";
    static constexpr const char* KEY_NAME_REVIVE_NUM = "revive_num";
    static constexpr const char* KEY_NAME_REVIVE_AD = "revive_ad";
    static constexpr const char* KEY_NAME_REVIVE_GEM = "revive_gem";
    static constexpr const char* KEY_NAME_REVIVE_CANT = "revive_cant";
    static constexpr const char* KEY_NAME_SHOOT = "shoot";
    static constexpr const char* KEY_NAME_GOAL = "goal";
    static constexpr const char* KEY_NAME_REMAIN = "remain";
    static constexpr const char* KEY_NAME_GEM = "gem";
    static constexpr const char* KEY_NAME_COIN = "coin";
    static constexpr const char* KEY_NAME_START_TIME_LOCAL = "start_time_local";
    static constexpr const char* KEY_NAME_END_TIME_LOCAL = "end_time_local";
    static constexpr const char* KEY_NAME_START_TIME = "start_time";
    static constexpr const char* KEY_NAME_END_TIME = "end_time";
    static constexpr const char* KEY_NAME_REPLAY = "replay";
    static constexpr const char* KEY_NAME_SUM = "sum";
    static constexpr const char* KEY_NAME_VER = "ver";
    static constexpr const char* KEY_NAME_UPLOAD = "upload";
    static const std::vector<std::string> Keys;
    static const char* const CREATE_TABLE;

    // Booster id to count, in insertion order.
    using Boosters = std::vector<std::pair<int, int>>;
    // Statistic key to decimal text.
    using Stats = std::map<std::string, std::string>;

    static DataLevelsTry& getInstance();
    static void destroyInstance();

    bool initTables();
    // Readies every unfinished earlier row, then inserts the new game's row; returns its id.
    std::int64_t Insert(int level);
    // Completes the row; the seven required statistics must be present ("remain" may not be).
    void UpdateResult(std::int64_t id, int pass, int score, int gem, int coin, const Stats& stat,
                      const std::string& replay);
    void UpdateServerId(std::int64_t id, std::int64_t serverId);
    static std::string boosterToStr(const Boosters& boosters);
    void UpdateBoosters(std::int64_t id, const Boosters& boosters);
    // Sets the column `key` to an integer; false (nothing written, one log line) when `key` is
    // not one of the log's column names, since the name is spliced into the statement.
    bool UpdateInt(std::int64_t id, const std::string& key, int val);
    void DeleteUploaded();
    std::optional<DataLevelTry> QueryOneForUpload();

  private:
    static std::unique_ptr<DataLevelsTry>& slot();
};

}  // namespace quarzo
