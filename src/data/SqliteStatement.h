#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quarzo {

// A failed SQLite call: the result code and SQLite's message, with the statement when known.
class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// A lease on a prepared statement of a SqliteConnection: bind by 1-based index, step, read
// columns by 0-based index. On destruction the statement is reset and its bindings cleared, so
// a read never keeps the database locked.
class SqliteStatement {
  public:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Handle = std::unique_ptr<sqlite3_stmt, Finalizer>;

    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    ~SqliteStatement();

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    SqliteStatement& bind(int index, const char* text) {
        return bind(index, std::string_view(text));
    }

    // True while a row is available; false when done.
    bool step();
    // Steps to the end (statements that return no rows).
    void run();

    int columnCount() const;
    std::string columnName(int column) const;
    // -1 when the result has no column of that name.
    int columnIndex(std::string_view name) const;
    bool isNull(int column) const;
    std::int64_t getInt64(int column) const;
    // The low 32 bits, as SQLite reads an integer into an int.
    int getInt(int column) const;
    std::string getText(int column) const;

  private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_;
    sqlite3_stmt* statement_;
};

}  // namespace quarzo
