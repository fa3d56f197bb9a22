#pragma once

#include <string>
#include <vector>

#include <pqxx/pqxx>

#include "SchemaSteps.h"

namespace quarzo {

using PostgresSchemaStep = SchemaStep<pqxx::work>;

// The server's PostgreSQL layouts, oldest first. The version is the one row of the table
// schema_version; a database from before versions were kept has no such table and counts as 0.
const std::vector<PostgresSchemaStep>& postgresSchemaSteps();

// In one transaction that holds an advisory lock, so servers starting side by side on one
// database take turns: refuses (StorageError) a database newer than `steps` know, else runs the
// steps above its version. Returns how many ran.
int migratePostgresSchema(const std::string& url, const std::vector<PostgresSchemaStep>& steps);

}  // namespace quarzo
