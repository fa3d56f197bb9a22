/*
 * Keeps one process-wide directory path and builds file paths from it. set must succeed before
 * path and file give a useful location.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& current() {
    static std::string dir;
    return dir;
}
}  // namespace

bool DataDirectory::set(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        logf("DataDirectory.set cannot create {}: {}", path, error.message());
        return false;
    }
    // Stored only after creation has worked, so a failed call leaves the earlier directory in
    // force.
    current() = path;
    return true;
}

std::string DataDirectory::defaultFor(const std::string& appName) {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / appName).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / appName).string();
    return (std::filesystem::current_path() / ("." + appName)).string();
}

const std::string& DataDirectory::path() {
    return current();
}

std::string DataDirectory::file(const std::string& name) {
    // Before set, this is a path relative to the working directory; an absolute name replaces the
    // directory altogether.
    return (std::filesystem::path(current()) / name).string();
}

}  // namespace engine
