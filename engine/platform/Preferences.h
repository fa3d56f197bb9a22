#pragma once
#include <string>
#include <string_view>

namespace engine {

// The small preference store: integer values under text keys, kept in one JSON file in the
// data directory ("preferences.json"). The file is read once, on first use; every change is
// written at once and atomically (a temporary file renamed over the old one), so a crash
// leaves either the old or the new store, never half of one.
class Preferences {
  public:
    static bool hasKey(std::string_view key);
    static int getInt(std::string_view key, int defaultValue = 0);
    static void setInt(std::string_view key, int value);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Uses another file (tests, a second profile) and reads it at the next access. An empty
    // path goes back to the data directory's file.
    static void setFile(std::string path);
    // The file in use; empty when no data directory is set (the store then lives in memory).
    static std::string file();
    // Writes the store now; false (and a log line) when it could not be written.
    static bool save();
};

}  // namespace engine
