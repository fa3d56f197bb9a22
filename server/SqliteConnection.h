/*
 * Wraps SQLite's C interface so that failures become StorageError and handles are released by
 * destructors. A connection opens and tunes the database and keeps its prepared statements; a Use
 * borrows one for a single run: bind in order, step, read the columns, reset at scope end. Two
 * Uses of one statement must not overlap, as they share its bindings and position. Nothing here
 * locks, and the connection is opened without SQLite's own mutex, so threads must not use one at
 * the same time.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

#include "Storage.h"

namespace quarzo {

[[noreturn]] inline void sqliteFail(sqlite3* db, const char* what) {
    throw StorageError(std::string("sqlite: ") + what + ": " +
                       (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement, reset and cleared of bindings when a use ends.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // When preparing fails SQLite leaves the statement null, so throwing from the constructor,
        // which skips the destructor, leaks nothing.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) !=
            SQLITE_OK) {
            sqliteFail(db, "prepare");
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(_stmt); }

    sqlite3_stmt* get() const { return _stmt; }
    sqlite3* db() const { return _db; }

  private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Binds values in order and steps the statement; resets it when the use goes out of scope.
class Use {
  public:
    explicit Use(Statement& statement) : _statement(statement) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    // The reset ends a read that was not stepped to its end, which could otherwise hold its
    // transaction open. Clearing the bindings keeps one use's values out of the next.
    ~Use() {
        sqlite3_reset(_statement.get());
        sqlite3_clear_bindings(_statement.get());
    }

    // Parameters count from 1, hence the increment before use; columns, read below, count from 0.
    Use& bind(std::int64_t value) {
        check(sqlite3_bind_int64(_statement.get(), ++_index, value));
        return *this;
    }
    Use& bind(const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
        check(sqlite3_bind_text(_statement.get(), ++_index, value.data(),
                                static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(_statement.get());
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            sqliteFail(_statement.db(), "step");
        }
        return false;
    }
    // NULL reads as 0 here; isNull tells the two apart.
    std::int64_t integer(int column) const {
        return sqlite3_column_int64(_statement.get(), column);
    }
    bool isNull(int column) const {
        return sqlite3_column_type(_statement.get(), column) == SQLITE_NULL;
    }
    std::string text(int column) const {
        // The text is fetched before its size because that call may convert the value, and the
        // size must be that of the converted text.
        const auto* bytes = sqlite3_column_text(_statement.get(), column);
        const int size = sqlite3_column_bytes(_statement.get(), column);
        return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : "";
    }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK) {
            sqliteFail(_statement.db(), "bind");
        }
    }

    Statement& _statement;
    int _index = 0;
};

class SqliteConnection {
  public:
    SqliteConnection(const std::string& path, bool fullSync) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
            // Even a failed open can return a handle. Its message is copied before the handle is
            // closed.
            const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StorageError("sqlite: cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(_db, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // Leaderboards walk large indexes: map the file (shared by every connection through the
        // OS page cache) instead of copying pages in with a read call each.
        exec("PRAGMA mmap_size=4294967296");
        // A negative size is in KiB: 16384 KiB is 16 MiB for each connection.
        exec("PRAGMA cache_size=-16384");
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() {
        // Statements must be finalized first, or sqlite3_close refuses and the connection stays
        // open.
        _statements.clear();
        sqlite3_close(_db);
    }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw StorageError(std::string("sqlite: ") + message);
        }
    }

    int changes() const { return sqlite3_changes(_db); }

    // Statements are cached by the address of their text, which is always a literal here.
    Statement& statement(const char* sql) {
        // If preparing throws, the slot stays empty and the next call tries again. The returned
        // reference survives growth of the map because the statement lives behind a pointer.
        auto& slot = _statements[sql];
        if (!slot) {
            slot = std::make_unique<Statement>(_db, sql);
        }
        return *slot;
    }

  private:
    sqlite3* _db = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> _statements;
};

}  // namespace quarzo
