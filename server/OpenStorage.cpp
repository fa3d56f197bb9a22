#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace quarzo {

std::unique_ptr<Storage> openStorage(const std::string& location, int connections) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStorage>(location, connections);
    }
    return std::make_unique<SqliteStorage>(location, connections);
}

}  // namespace quarzo
