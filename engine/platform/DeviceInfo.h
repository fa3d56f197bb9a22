#pragma once
#include <string>

namespace engine {

// Facts about the device that the game reports to its server.
class DeviceInfo {
  public:
    // A random identifier made on the first start and kept in the data directory (file
    // "device_id"), so it survives restarts but is no hardware id. 32 lower-case hex digits.
    // Kept in memory only, with one log line, when the directory cannot be written.
    static std::string uniqueIdentifier();
    // Reads or creates the identifier file in `directory` (for tests and tools).
    static std::string uniqueIdentifierIn(const std::string& directory);
    // Operating system and machine, e.g. "Linux x86_64".
    static std::string model();
    // The screen (window) size in pixels; the portrait reference size when no engine runs.
    static int screenWidth();
    static int screenHeight();
    // The app's version from the build, dotted decimal.
    static std::string appVersion();
};

}  // namespace engine
