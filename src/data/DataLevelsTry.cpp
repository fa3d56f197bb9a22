/*
 * Logs each level session as a row in t_level_try and queues finished rows for upload. Insert
 * opens a row and returns the id that the update methods need. A row joins the queue when upload
 * becomes 1, either through UpdateResult or because the next Insert closes it. It leaves the queue
 * when UpdateServerId stores a server id, after which DeleteUploaded may remove it. initTables
 * must run before the rest.
 */
#include "data/DataLevelsTry.h"

#include <algorithm>
#include <stdexcept>

#include "common/LocalClock.h"
#include "common/ServerClock.h"
#include "data/DBController.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace quarzo {

// Serves two purposes: it is the column list of QueryOneForUpload, which reads by position, and
// the list of names UpdateInt accepts. Moving or inserting an entry means changing the column
// numbers in QueryOneForUpload as well.
const std::vector<std::string> DataLevelsTry::Keys = {KEY_NAME_ID,
                                                      KEY_NAME_SERVER_ID,
                                                      KEY_NAME_LEVEL,
                                                      KEY_NAME_PASS,
                                                      KEY_NAME_SCORE,
                                                      KEY_NAME_BOOSTERS,
                                                      KEY_NAME_INTER_AD,
                                                      KEY_NAME_REVIVE_NUM,
                                                      KEY_NAME_REVIVE_AD,
                                                      KEY_NAME_REVIVE_GEM,
                                                      KEY_NAME_REVIVE_CANT,
                                                      KEY_NAME_SHOOT,
                                                      KEY_NAME_GOAL,
                                                      KEY_NAME_REMAIN,
                                                      KEY_NAME_GEM,
                                                      KEY_NAME_COIN,
                                                      KEY_NAME_START_TIME_LOCAL,
                                                      KEY_NAME_END_TIME_LOCAL,
                                                      KEY_NAME_START_TIME,
                                                      KEY_NAME_END_TIME,
                                                      KEY_NAME_REPLAY,
                                                      KEY_NAME_SUM,
                                                      KEY_NAME_VER,
                                                      KEY_NAME_UPLOAD};

// The columns level, start_time_local and ver are NOT NULL without a default, so an insert has to
// supply them. The defaults of server_id and upload, both 0, describe a session that is still open
// and unknown to the server.
const char* const DataLevelsTry::CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS t_level_try (id INTEGER PRIMARY KEY AUTOINCREMENT, server_id INT "
    "DEFAULT 0, level INT NOT NULL, pass INT DEFAULT 0, score INT DEFAULT 0, boosters STRING "
    "DEFAULT '', inter_ad INT DEFAULT 0,revive_num INT DEFAULT 0,revive_ad INT DEFAULT "
    "0,revive_gem INT DEFAULT 0,revive_cant INT DEFAULT 0,shoot INT DEFAULT 0,goal INT DEFAULT "
    "0,remain INT DEFAULT 0,gem INT DEFAULT 0,coin INT DEFAULT 0,start_time_local DATETIME NOT "
    "NULL,end_time_local DATETIME DEFAULT '1970-01-01',start_time DATETIME DEFAULT "
    "'1970-01-01',end_time DATETIME DEFAULT '1970-01-01',replay STRING DEFAULT '',sum STRING "
    "DEFAULT '',ver STRING NOT NULL,upload int DEFAULT 0)";

namespace {

// Gives DateTime::min() for text that does not parse, so the row can still be read.
DateTime parsedOrMin(const std::string& text) {
    return DateTime::parse(text).value_or(DateTime::min());
}

// Returns a reference into the given statistics, valid as long as they are. A missing key throws
// and names that key in the message.
const std::string& requiredStat(const DataLevelsTry::Stats& stat, const char* key) {
    const auto it = stat.find(key);
    if (it == stat.end())
        throw std::invalid_argument(std::string("DataLevelsTry.UpdateResult: no statistic ") + key);
    return it->second;
}

}  // namespace

std::unique_ptr<DataLevelsTry>& DataLevelsTry::slot() {
    static std::unique_ptr<DataLevelsTry> instance;
    return instance;
}

DataLevelsTry& DataLevelsTry::getInstance() {
    if (!slot())
        slot() = std::make_unique<DataLevelsTry>();
    return *slot();
}

void DataLevelsTry::destroyInstance() {
    slot().reset();
}

// Creates the table before its index, which needs it. The index starts with the two columns the
// upload query compares and ends with id, so SQLite can find the oldest waiting row without
// sorting.
bool DataLevelsTry::initTables() {
    SqliteConnection& con = DBController::connection();
    con.exec(CREATE_TABLE);
    // The upload queue is looked up on every try of the uploader.
    con.exec(
        "CREATE INDEX IF NOT EXISTS i_level_try_upload ON t_level_try (server_id, upload, id)");
    return true;
}

std::int64_t DataLevelsTry::Insert(int level) {
    SqliteConnection& con = DBController::connection();
    // Closes sessions that never got a result: if row 7 is still open, it is queued with whatever
    // it holds, such as the default pass 0 and score 0. This has to come before the insert, or the
    // new row would be closed as well.
    con.prepare("UPDATE t_level_try SET upload = 1 WHERE upload = 0").run();
    con.prepare(
           "INSERT INTO t_level_try (level, start_time_local, start_time, ver) VALUES (?, ?, ?, ?)")
        .bind(1, level)
        .bind(2, LocalClock::now().format())
        .bind(3, ServerClock::now().format())
        .bind(4, engine::DeviceInfo::appVersion())
        .run();
    // last_insert_rowid() belongs to the connection, so it must be asked on the same one and
    // before another insert runs there. The id comes from AUTOINCREMENT, so 0 is never a real row.
    SqliteStatement last = con.prepare("SELECT last_insert_rowid()");
    return last.step() ? last.getInt64(0) : 0;
}

// Stores the result and both end times and sets upload to 1 in one statement, so the uploader
// cannot see a half-written result. A missing required statistic throws before the update runs and
// leaves the row unchanged. An unknown id changes nothing.
void DataLevelsTry::UpdateResult(std::int64_t id, int pass, int score, int gem, int coin,
                                 const Stats& stat, const std::string& /*replay*/) {
    // Unlike the other statistics, remain is optional and counts as "0" when absent.
    const auto remain = stat.find(KEY_NAME_REMAIN);
    SqliteStatement update = DBController::connection().prepare(
        "UPDATE t_level_try SET pass = ?, score = ?, inter_ad = ?, revive_num = ?, revive_ad = ?, "
        "revive_gem = ?, revive_cant = ?, shoot = ?, goal = ?, remain = ?, gem = ?, coin = ?, "
        "end_time_local = ?, end_time = ?, upload = 1 WHERE id = ?");
    // The statistics are bound as strings; the INT columns make SQLite store numeric text such as
    // "12" as the number 12. The bind numbers must follow the order of the question marks above.
    update.bind(1, pass)
        .bind(2, score)
        .bind(3, requiredStat(stat, KEY_NAME_INTER_AD))
        .bind(4, requiredStat(stat, KEY_NAME_REVIVE_NUM))
        .bind(5, requiredStat(stat, KEY_NAME_REVIVE_AD))
        .bind(6, requiredStat(stat, KEY_NAME_REVIVE_GEM))
        .bind(7, requiredStat(stat, KEY_NAME_REVIVE_CANT))
        .bind(8, requiredStat(stat, KEY_NAME_SHOOT))
        .bind(9, requiredStat(stat, KEY_NAME_GOAL))
        .bind(10, remain == stat.end() ? std::string("0") : remain->second)
        .bind(11, gem)
        .bind(12, coin)
        .bind(13, LocalClock::now().format())
        .bind(14, ServerClock::now().format())
        .bind(15, id);
    update.run();
}

// A positive serverId takes the row out of the upload queue and, if its session is closed, lets
// DeleteUploaded remove it.
void DataLevelsTry::UpdateServerId(std::int64_t id, std::int64_t serverId) {
    DBController::connection()
        .prepare("UPDATE t_level_try SET server_id = ? WHERE id = ?")
        .bind(1, serverId)
        .bind(2, id)
        .run();
}

// Writes ids separated by commas and adds the count after ~ only when it is above 1. Counts of 1,
// 2 and 0 for boosters 3, 5 and 7 give "3,5~2"; without any count above 0 the text is empty.
std::string DataLevelsTry::boosterToStr(const Boosters& boosters) {
    std::string out;
    for (const auto& [id, count] : boosters) {
        if (count < 1)
            continue;
        if (!out.empty())
            out += ",";
        out += std::to_string(id);
        if (count > 1) {
            out += '~';
            out += std::to_string(count);
        }
    }
    return out;
}

// Replaces the whole stored list rather than adding to it, so pass all boosters of the session. It
// leaves upload as it was.
void DataLevelsTry::UpdateBoosters(std::int64_t id, const Boosters& boosters) {
    DBController::connection()
        .prepare("UPDATE t_level_try SET boosters = ? WHERE id = ?")
        .bind(1, boosterToStr(boosters))
        .bind(2, id)
        .run();
}

// Writes one integer column chosen by name. True means the name was accepted and the statement
// ran, not that a row with this id exists.
bool DataLevelsTry::UpdateInt(std::int64_t id, const std::string& key, int val) {
    // SQL parameters can stand for values but not for column names, so key is joined into the
    // statement text below. It must therefore match an entry of Keys exactly.
    if (std::find(Keys.begin(), Keys.end(), key) == Keys.end()) {
        engine::log("DataLevelsTry.UpdateInt refused: no column named " + key);
        return false;
    }
    DBController::connection()
        .prepare("UPDATE t_level_try SET " + key + " = ? WHERE id = ?")
        .bind(1, val)
        .bind(2, id)
        .run();
    return true;
}

// Needs both conditions, so open sessions and rows still waiting for a server id stay. There is no
// waiting period: a confirmed row can go at once.
void DataLevelsTry::DeleteUploaded() {
    DBController::connection()
        .prepare("DELETE FROM t_level_try WHERE upload = 1 AND server_id > 0")
        .run();
}

// Returns the oldest closed row without a server id, or nullopt when none waits. The row stays
// queued, so the next call gives it again until UpdateServerId stores a non-zero id.
std::optional<DataLevelTry> DataLevelsTry::QueryOneForUpload() {
    // The statement text is built from Keys on the first call and reused afterwards.
    static const std::string sql = [] {
        std::string columns;
        for (const std::string& key : Keys)
            columns += (columns.empty() ? "" : ", ") + key;
        return "SELECT " + columns +
               " FROM t_level_try WHERE server_id = 0 AND upload = 1 ORDER BY id LIMIT 1";
    }();
    SqliteStatement q = DBController::connection().prepare(sql);
    if (!q.step())
        return std::nullopt;
    DataLevelTry row;
    // The numbers are positions in Keys, from 0 for id to 23 for upload; a mismatch would put
    // values into the wrong fields without an error.
    row.id = q.getInt64(0);
    row.serverId = q.getInt64(1);
    row.level = q.getInt(2);
    row.pass = q.getInt(3);
    row.score = q.getInt(4);
    row.boosters = q.getText(5);
    row.interAd = q.getInt(6);
    row.reviveNum = q.getInt(7);
    row.reviveAd = q.getInt(8);
    row.reviveGem = q.getInt(9);
    row.reviveCant = q.getInt(10);
    row.shoot = q.getInt(11);
    row.goal = q.getInt(12);
    row.remain = q.getInt(13);
    row.gem = q.getInt(14);
    row.coin = q.getInt(15);
    row.startTimeLocal = parsedOrMin(q.getText(16));
    row.endTimeLocal = parsedOrMin(q.getText(17));
    row.startTime = parsedOrMin(q.getText(18));
    row.endTime = parsedOrMin(q.getText(19));
    row.replay = q.getText(20);
    row.checksum = q.getText(21);
    row.ver = q.getText(22);
    // True for each row this query returns, as it asks for upload = 1.
    row.shouldUpload = q.getInt(23) > 0;
    return row;
}

}  // namespace quarzo
