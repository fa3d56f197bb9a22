#pragma once
#include <string>

namespace engine {

// The persistent data directory of the app: database, preferences, settings, logs, analytics.
// `$XDG_DATA_HOME/<app>` (or `~/.local/share/<app>`) unless the command line names another.
class DataDirectory {
  public:
    // Sets and creates the directory; returns false (and logs) when it cannot be created.
    static bool set(const std::string& path);
    // The platform default for an app name.
    static std::string defaultFor(const std::string& appName);
    // The directory; empty until set.
    static const std::string& path();
    // path() joined with a file name.
    static std::string file(const std::string& name);
};

}  // namespace engine
