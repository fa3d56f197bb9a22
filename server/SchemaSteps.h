#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Storage.h"

namespace quarzo {

// One change of a database's layout. `version` is what the database holds once the step has run;
// steps run in ascending order, each exactly once, and in the same transaction as the version
// they record, so a failed step leaves the database as it was found.
template <class Connection>
struct SchemaStep {
    std::int64_t version;
    std::string what;
    std::function<void(Connection&)> apply;
};

// The version the last step reaches. The list must count up from 1 without gaps.
template <class Connection>
std::int64_t latestSchemaVersion(const std::vector<SchemaStep<Connection>>& steps) {
    std::int64_t expected = 1;
    for (const auto& step : steps) {
        if (step.version != expected++) {
            throw StorageError("schema steps must count up from 1 without gaps (step \"" +
                               step.what + "\")");
        }
    }
    return expected - 1;
}

// A database that a later server has laid out is left alone: this one does not know its tables.
inline void refuseNewerSchema(const std::string& backend, std::int64_t found, std::int64_t known) {
    if (found > known) {
        throw StorageError(backend + ": the database has schema version " + std::to_string(found) +
                           ", newer than this server knows (" + std::to_string(known) +
                           "); it was left unchanged: run the server that laid it out");
    }
}

}  // namespace quarzo
