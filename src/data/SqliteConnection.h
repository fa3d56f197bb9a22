#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/SqliteStatement.h"

struct sqlite3;

namespace quarzo {

// One open SQLite database file. Prepared statements are kept per SQL text for the life of the
// connection, so a store's statements are compiled once; prepare() hands out a lease that
// resets the statement when it goes out of scope.
class SqliteConnection {
  public:
    // Opens read-write, creating the file when missing. Fails (SqliteError) when the file cannot
    // be opened or is not a sound database; such a file is only read, never changed.
    static std::unique_ptr<SqliteConnection> open(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqliteStatement prepare(const std::string& sql);
    // Runs SQL without parameters (several statements allowed).
    void exec(const std::string& sql);
    // First column of the first row as text, or "" when there is no row (pragmas, counts).
    std::string queryText(const std::string& sql);
    std::int64_t queryInt64(const std::string& sql);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

  private:
    struct OpenKey {};

  public:
    SqliteConnection(OpenKey, sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  private:
    sqlite3* db_;
    std::string path_;
    std::map<std::string, SqliteStatement::Handle, std::less<>> statements_;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() succeeded, so an
// error anywhere inside leaves the database as it was.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

  private:
    SqliteConnection& connection_;
    bool done_ = false;
};

}  // namespace quarzo
