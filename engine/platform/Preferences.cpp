/*
 * Keeps integer preferences in one process-wide map and mirrors it to a JSON file. Reads and
 * changes go through loaded(), which fills the map on first use or when file() names another path.
 * A change alters the map first and then calls save(), which writes the whole map again through a
 * temporary file. With no path to write to, the map alone holds the values. The shared store has
 * no lock, so callers must not use it from several threads at once.
 */
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {

namespace {

constexpr const char* kFileName = "preferences.json";

// loadedFrom is the path the values were read from, which may be empty; it is compared with the
// current path to notice a change of file. The transparent comparator std::less<> lets find() take
// a string_view without building a string.
struct Store {
    std::string explicitFile;
    std::map<std::string, int, std::less<>> values;
    bool loaded = false;
    std::string loadedFrom;
};

Store& store() {
    static Store s;
    return s;
}

// A JSON integer within int's range. A larger one (a file edited by hand or damaged) would
// otherwise wrap into an unrelated value, a negative ball id or a switch read as on.
std::optional<int> intOf(const nlohmann::json& value) {
    // The parser stores non-negative integers as unsigned, so this test must come first;
    // is_number_integer() is true for both kinds. 3000000000 exceeds 2147483647 and gives nothing,
    // -5 takes the second branch, and 2.0 or true match neither.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    return std::nullopt;
}

void loadFrom(const std::string& path, std::map<std::string, int, std::less<>>& values) {
    values.clear();
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;  // a fresh install has no file yet
    std::ostringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an object and so ends in the branch below.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        logf("Preferences cannot read {}: not a JSON object; starting empty", path);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (std::optional<int> number = intOf(value))
            values[key] = *number;
        else
            logf("Preferences ignores \"{}\" in {}: not an integer that an int holds", key, path);
    }
}

// Read once; read again only if the file changed place (the data directory was set after an
// early use, or a test named another file).
Store& loaded() {
    Store& s = store();
    std::string path = Preferences::file();
    if (!s.loaded || path != s.loadedFrom) {
        loadFrom(path, s.values);
        s.loaded = true;
        s.loadedFrom = std::move(path);
    }
    return s;
}

bool writeAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        logf("Preferences cannot write {}", temp);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The call stands before "&& ok" in these steps so that it runs even after an earlier failure;
    // above all, fclose must always release the file.
    ok = std::fflush(out) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    // Forces the data to the disk before the rename, so that the new name cannot end up on a file
    // whose contents were never stored.
    ok = ::fsync(::fileno(out)) == 0 && ok;
#endif
    ok = std::fclose(out) == 0 && ok;
    std::error_code error;
    if (ok)
        std::filesystem::rename(temp, path, error);
    if (!ok || error) {
        // The message is built before remove() below overwrites the error code.
        logf("Preferences cannot replace {}: {}", path, ok ? error.message() : "write failed");
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

}  // namespace

bool Preferences::hasKey(std::string_view key) {
    const auto& values = loaded().values;
    return values.find(key) != values.end();
}

int Preferences::getInt(std::string_view key, int defaultValue) {
    const auto& values = loaded().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Preferences::setInt(std::string_view key, int value) {
    auto& values = loaded().values;
    auto it = values.find(key);
    // Setting the value a key already has costs no disk write. A missing key is always stored,
    // even with 0, because hasKey() tells the two apart.
    if (it != values.end() && it->second == value)
        return;
    values[std::string(key)] = value;
    // The result is not passed on: if the write fails, the new value still holds in memory and the
    // log has the reason.
    save();
}

void Preferences::deleteKey(std::string_view key) {
    auto& values = loaded().values;
    auto it = values.find(key);
    if (it == values.end())
        return;
    values.erase(it);
    save();
}

void Preferences::deleteAll() {
    // Loading first matters even though the values are thrown away: otherwise save() would do the
    // first load itself and write the old values back.
    loaded().values.clear();
    save();
}

void Preferences::setFile(std::string path) {
    Store& s = store();
    s.explicitFile = std::move(path);
    s.values.clear();
    // Clearing the flag forces a fresh read at the next access, even when the same path is set
    // again.
    s.loaded = false;
}

std::string Preferences::file() {
    const Store& s = store();
    if (!s.explicitFile.empty())
        return s.explicitFile;
    return DataDirectory::path().empty() ? std::string() : DataDirectory::file(kFileName);
}

// Writes the full map, not just the last change. An object is created explicitly so that an empty
// map is written as {} rather than null, which loadFrom() would reject.
bool Preferences::save() {
    const std::string path = file();
    if (path.empty())
        return true;  // no data directory: an in-memory store (some tools and tests)
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : loaded().values)
        json[key] = value;
    return writeAtomically(path, json.dump(2) + "\n");
}

}  // namespace engine
