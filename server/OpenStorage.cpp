/*
 * Chooses the storage backend by the location's prefix and returns it as a Storage the caller
 * owns.
 */
#include <stdexcept>

#include "SqliteStorage.h"
#ifdef QUARZO_WITH_POSTGRESQL
#include "PostgresStorage.h"
#endif

namespace quarzo {

std::unique_ptr<Storage> openStorage(const std::string& location, const StorageOptions& options) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
#ifdef QUARZO_WITH_POSTGRESQL
        return std::make_unique<PostgresStorage>(location, options);
#else
        // Without this throw, the URL would reach SQLite as a file path.
        throw std::runtime_error(
            "this quarzo-server was built without PostgreSQL (QUARZO_WITH_POSTGRESQL=OFF): "
            "--db takes a SQLite file path");
#endif
    }
    return std::make_unique<SqliteStorage>(location, options);
}

}  // namespace quarzo
