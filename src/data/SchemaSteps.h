#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quarzo {

class SqliteConnection;

// One change of the database's layout. `version` is what the file records (PRAGMA user_version)
// once the step has run; steps run in ascending order, each once in the life of a file.
struct SchemaStep {
    int version;
    std::string what;
    std::function<void(SqliteConnection&)> apply;
};

// The version the last step reaches; fails (std::logic_error) unless the list counts up from 1
// without gaps.
int latestSchemaVersion(const std::vector<SchemaStep>& steps);

// Fails (SqliteError) when the file records a version above what `steps` reach: a later build
// made it and this one must not touch it. Reads only.
void refuseNewerSchema(SqliteConnection& connection, const std::vector<SchemaStep>& steps);

// Runs the steps above the file's version, then records the last one, all in one transaction:
// an error anywhere leaves the file as it was. A file from before versions were kept records 0.
// Returns how many steps ran.
int migrateSchema(SqliteConnection& connection, const std::vector<SchemaStep>& steps);

}  // namespace quarzo
