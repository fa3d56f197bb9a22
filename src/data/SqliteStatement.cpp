/*
 * Binds, steps and reads a prepared statement that the connection owns. The usual order is bind,
 * step, then read columns while step returns true; the destructor readies the statement for its
 * next user, and error codes from bind and step become exceptions.
 */
#include "data/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace quarzo {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// The source is left with null, so its destructor skips the reset and only the new lease ends the
// statement's use.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement::~SqliteStatement() {
    if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

void SqliteStatement::fail(int code) const {
    const char* sql = statement_ ? sqlite3_sql(statement_) : nullptr;
    throw SqliteError(code, std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(db_) +
                                (sql ? std::string(" in: ") + sql : std::string()));
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before step.
    const int rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed execution before the exception leaves; `rc` already holds the code to
    // report.
    sqlite3_reset(statement_);
    fail(rc);
}

void SqliteStatement::run() {
    // Any rows are discarded.
    while (step()) {
    }
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(statement_);
}

std::string SqliteStatement::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

int SqliteStatement::columnIndex(std::string_view name) const {
    const int count = columnCount();
    // The match is case-sensitive, and the first of several equal names wins.
    for (int i = 0; i < count; ++i)
        if (const char* n = sqlite3_column_name(statement_, i); n && name == n)
            return i;
    return -1;
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::getInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::getInt(int column) const {
    // A stored 4294967297 comes back as 1, and 4294967295 as -1.
    return static_cast<int>(static_cast<std::uint32_t>(sqlite3_column_int64(statement_, column)));
}

std::string SqliteStatement::getText(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // NULL and empty text both give ""; isNull tells them apart.
    if (!text)
        return "";
    // The byte count is asked for after the text conversion, so it measures that form and keeps
    // embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace quarzo
