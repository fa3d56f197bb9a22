#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace quarzo {

std::unique_ptr<Storage> openStorage(const std::string& location, const StorageOptions& options) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStorage>(location, options);
    }
    return std::make_unique<SqliteStorage>(location, options);
}

}  // namespace quarzo
