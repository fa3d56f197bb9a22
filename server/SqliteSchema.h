#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SchemaSteps.h"

namespace quarzo {

class SqliteConnection;

using SqliteSchemaStep = SchemaStep<SqliteConnection>;

// The server's SQLite layouts, oldest first. The version lives in the file's header
// (PRAGMA user_version); a file from before versions were kept holds 0.
const std::vector<SqliteSchemaStep>& sqliteSchemaSteps();

// The version of the file at `path`, read without changing it; 0 when there is no file yet.
std::int64_t sqliteSchemaVersion(const std::string& path);

// Refuses (StorageError) a file newer than `steps` know before anything touches it; otherwise
// runs the steps above its version in one immediate transaction. Returns how many ran.
int migrateSqliteSchema(SqliteConnection& connection, const std::string& path,
                        const std::vector<SqliteSchemaStep>& steps);

}  // namespace quarzo
