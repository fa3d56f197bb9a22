/*
 * Wraps one SQLite handle, its cache of prepared statements and a scoped transaction. open checks
 * the file before handing out a connection; prepare then lends cached statements, and failures
 * surface as SqliteError. A transaction uses the same cache for BEGIN and COMMIT, and has to end
 * before its connection does.
 */
#include "data/SqliteConnection.h"

#include <sqlite3.h>

namespace quarzo {

namespace {

[[noreturn]] void failOn(sqlite3* db, int code, const std::string& what) {
    throw SqliteError(code, what + ": " + sqlite3_errstr(code) +
                                (db ? std::string(" (") + sqlite3_errmsg(db) + ")" : ""));
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = std::string("cannot open ") + path + ": " + sqlite3_errstr(rc) +
                                    (db ? std::string(" (") + sqlite3_errmsg(db) + ")" : "");
        // SQLite can return a handle even when opening fails, so it is closed here, after its
        // message has been copied.
        sqlite3_close(db);
        throw SqliteError(rc, message);
    }
    // From here the connection owns the handle, so a throw from the checks below closes it.
    auto connection = std::make_unique<SqliteConnection>(OpenKey{}, db, path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A file that is not a database, or a damaged one, is refused before anything writes to it.
    std::string check;
    // SQLite reads the file lazily: one that is not a database may open without error and fail
    // only at this first query.
    try {
        check = connection->queryText("PRAGMA quick_check");
    } catch (const SqliteError& e) {
        throw SqliteError(e.code(), path + " is not a usable database: " + e.what());
    }
    if (check != "ok")
        throw SqliteError(SQLITE_CORRUPT, path + " is damaged: " + check);
    return connection;
}

SqliteConnection::~SqliteConnection() {
    // Statements must be finalized first; sqlite3_close refuses to close a handle that still has
    // some.
    statements_.clear();
    sqlite3_close(db_);
}

// Equal SQL text shares one statement, so a lease must end before the same text is prepared again;
// otherwise both would step and reset the same cursor.
SqliteStatement SqliteConnection::prepare(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            failOn(db_, rc, "cannot prepare \"" + sql + "\"");
        }
        it = statements_.emplace(sql, SqliteStatement::Handle(raw)).first;
    }
    return SqliteStatement(db_, it->second.get());
}

void SqliteConnection::exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError(rc, text + " in: " + sql);
    }
}

std::string SqliteConnection::queryText(const std::string& sql) {
    SqliteStatement statement = prepare(sql);
    return statement.step() ? statement.getText(0) : "";
}

std::int64_t SqliteConnection::queryInt64(const std::string& sql) {
    SqliteStatement statement = prepare(sql);
    return statement.step() ? statement.getInt64(0) : 0;
}

std::int64_t SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteConnection::changes() const {
    return sqlite3_changes(db_);
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    connection_.prepare("BEGIN IMMEDIATE").run();
}

SqliteTransaction::~SqliteTransaction() {
    // SQLite rolls back by itself after some errors; the check avoids a second ROLLBACK then.
    if (!done_ && connection_.inTransaction()) {
        // Nothing may escape a destructor; a failed rollback leaves SQLite to roll back itself.
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// If COMMIT throws, `done_` stays false and the destructor rolls back.
void SqliteTransaction::commit() {
    connection_.prepare("COMMIT").run();
    done_ = true;
}

}  // namespace quarzo
