/*
 * Composes the error text and keeps the latest one in a function-local static, so it can still be
 * read once the exception is gone.
 */
#include "config/ConfigError.h"

namespace quarzo {

namespace {
std::string& last() {
    static std::string message;
    return message;
}
}  // namespace

ConfigError::ConfigError(const std::string& resource, const std::string& problem)
    : std::runtime_error("configuration file \"" + resource + "\": " + problem),
      resource_(resource) {
    last() = what();
}

const std::string& ConfigError::lastMessage() {
    return last();
}

}  // namespace quarzo
