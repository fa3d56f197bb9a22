#include "SqliteSchema.h"

#include <filesystem>

#include <sqlite3.h>

#include "RankSelection.h"
#include "SqliteConnection.h"

namespace quarzo {
namespace {

// Version 1: the layout the server had before versions were kept, so a file it made is already
// complete and this step only stamps it.
constexpr const char* FIRST_LAYOUT = R"sql(
CREATE TABLE IF NOT EXISTS players (
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL,
  device_key TEXT NOT NULL,
  model TEXT NOT NULL DEFAULT '',
  width INTEGER NOT NULL DEFAULT 0,
  height INTEGER NOT NULL DEFAULT 0,
  ver TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  last_login_at INTEGER NOT NULL,
  gem INTEGER NOT NULL DEFAULT 0,
  charge_gem INTEGER NOT NULL DEFAULT 0,
  coin INTEGER NOT NULL DEFAULT 0,
  uname TEXT NOT NULL DEFAULT '',
  avatar INTEGER NOT NULL DEFAULT 1,
  dress TEXT NOT NULL DEFAULT '',
  snapshot_at INTEGER NOT NULL DEFAULT 0,
  luckyshot_time INTEGER NOT NULL DEFAULT 0,
  luckyshot_fail_days INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS games (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL, level INTEGER NOT NULL, pass INTEGER NOT NULL, score INTEGER NOT NULL,
  boosters TEXT NOT NULL, inter_ad INTEGER NOT NULL, shoot INTEGER NOT NULL,
  goal INTEGER NOT NULL, remain INTEGER NOT NULL, revive_num INTEGER NOT NULL,
  revive_ad INTEGER NOT NULL, revive_gem INTEGER NOT NULL, revive_cant INTEGER NOT NULL,
  start_time_local INTEGER NOT NULL, end_time_local INTEGER NOT NULL,
  start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, ver TEXT NOT NULL,
  flags INTEGER NOT NULL, received_at INTEGER NOT NULL,
  UNIQUE (uid, level, start_time, end_time, start_time_local, end_time_local));
CREATE INDEX IF NOT EXISTS games_by_score ON games (level, score DESC, end_time, uid, flags)
  WHERE flags = 0;
CREATE INDEX IF NOT EXISTS games_by_end ON games (level, end_time, score, uid, flags) WHERE flags = 0;
CREATE TABLE IF NOT EXISTS bookings (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL, device_id INTEGER NOT NULL, local_id INTEGER NOT NULL,
  event INTEGER NOT NULL, type INTEGER NOT NULL, delta INTEGER NOT NULL, result INTEGER NOT NULL,
  note TEXT NOT NULL, time INTEGER NOT NULL, time_local INTEGER NOT NULL,
  checksum TEXT NOT NULL, ver TEXT NOT NULL, flags INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  UNIQUE (uid, device_id, local_id));
)sql";

// Version 2: one recovery code a player, stored only as its digest.
constexpr const char* RECOVERY_CODES = R"sql(
CREATE TABLE recovery_codes (
  uid INTEGER PRIMARY KEY,
  code_digest TEXT NOT NULL UNIQUE,
  issued_at INTEGER NOT NULL);
)sql";
// Version 3: the ranked games of each level by day, best first, so a leaderboard reads the
// leaders of each day of its period. Building the index fills it from the games already held.
constexpr const char* GAMES_BY_DAY =
    "CREATE INDEX IF NOT EXISTS games_by_day ON games "
    "(level, (end_time / 86400), score DESC, end_time, uid, flags) WHERE " QUARZO_RANKED_GAME;

std::int64_t userVersion(SqliteConnection& connection) {
    Use read(connection.statement("PRAGMA user_version"));
    return read.step() ? read.integer(0) : 0;
}

}  // namespace

const std::vector<SqliteSchemaStep>& sqliteSchemaSteps() {
    static const std::vector<SqliteSchemaStep> steps = {
        {1, "players, games and ledger rows",
         [](SqliteConnection& connection) { connection.exec(FIRST_LAYOUT); }},
        {2, "account recovery codes, kept as digests",
         [](SqliteConnection& connection) { connection.exec(RECOVERY_CODES); }},
        {3, "ranked games by day",
         [](SqliteConnection& connection) { connection.exec(GAMES_BY_DAY); }},
    };
    return steps;
}

std::int64_t sqliteSchemaVersion(const std::string& path) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        return 0;
    }
    // Read-only: a file this server refuses must not even have its journal mode changed.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("sqlite: cannot open " + path + ": " + message);
    }
    sqlite3_stmt* statement = nullptr;
    std::int64_t version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw StorageError("sqlite: cannot read " + path + ": " + message);
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        version = sqlite3_column_int64(statement, 0);
    }
    const std::string message = rc == SQLITE_ROW ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_ROW) {
        throw StorageError("sqlite: cannot read " + path + ": " + message);
    }
    return version;
}

int migrateSqliteSchema(SqliteConnection& connection, const std::string& path,
                        const std::vector<SqliteSchemaStep>& steps) {
    const std::int64_t latest = latestSchemaVersion(steps);
    connection.exec("BEGIN IMMEDIATE");
    try {
        // Read again under the write lock: another process may have moved it meanwhile.
        const std::int64_t found = userVersion(connection);
        refuseNewerSchema("sqlite " + path, found, latest);
        int ran = 0;
        for (const auto& step : steps) {
            if (step.version <= found) {
                continue;
            }
            try {
                step.apply(connection);
            } catch (const std::exception& error) {
                throw StorageError("sqlite " + path + ": schema step " +
                                   std::to_string(step.version) + " (" + step.what +
                                   ") failed: " + error.what());
            }
            ++ran;
        }
        if (ran > 0) {
            // A pragma takes no bound value; the version is one of our own integers.
            connection.exec(("PRAGMA user_version = " + std::to_string(latest)).c_str());
        }
        connection.exec("COMMIT");
        return ran;
    } catch (...) {
        try {
            connection.exec("ROLLBACK");
        } catch (const StorageError&) {
            // SQLite rolls back by itself after some errors; the first error is the one to tell.
        }
        throw;
    }
}

}  // namespace quarzo
