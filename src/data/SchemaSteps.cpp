/*
 * Brings a database file up to the layout this build expects. The step list is checked for gaps, a
 * file with a higher version is refused, and the remaining steps run in one transaction with the
 * version update.
 */
#include "data/SchemaSteps.h"

#include <stdexcept>

#include <sqlite3.h>

#include "data/SqliteConnection.h"
#include "engine/core/Log.h"

namespace quarzo {

// `expected` ends one past the last step, hence the subtraction; an empty list gives 0.
int latestSchemaVersion(const std::vector<SchemaStep>& steps) {
    int expected = 1;
    for (const SchemaStep& step : steps)
        if (step.version != expected++)
            throw std::logic_error("schema steps must count up from 1 without gaps: " + step.what);
    return expected - 1;
}

void refuseNewerSchema(SqliteConnection& connection, const std::vector<SchemaStep>& steps) {
    const std::int64_t found = connection.queryInt64("PRAGMA user_version");
    const int known = latestSchemaVersion(steps);
    if (found > known)
        throw SqliteError(SQLITE_ERROR,
                          "the database " + connection.path() + " has schema version " +
                              std::to_string(found) + ", newer than this build knows (" +
                              std::to_string(known) + "); it was left unchanged: update the game");
}

int migrateSchema(SqliteConnection& connection, const std::vector<SchemaStep>& steps) {
    const int latest = latestSchemaVersion(steps);
    // Takes the write lock before the version is read, so no other connection can migrate in
    // between. Steps must therefore not begin or commit a transaction themselves.
    SqliteTransaction transaction(connection);
    refuseNewerSchema(connection, steps);
    const std::int64_t found = connection.queryInt64("PRAGMA user_version");
    int ran = 0;
    for (const SchemaStep& step : steps) {
        // With a file at 1 and steps up to 3, steps 2 and 3 run, 3 is recorded and the result is
        // 2.
        if (step.version <= found)
            continue;
        engine::logf("DBController.migrate {} -> {}: {}", step.version - 1, step.version,
                     step.what);
        step.apply(connection);
        ++ran;
    }
    if (ran > 0)
        // A pragma takes no bound value; the version is a constant of ours.
        connection.exec("PRAGMA user_version = " + std::to_string(latest));
    transaction.commit();
    return ran;
}

}  // namespace quarzo
