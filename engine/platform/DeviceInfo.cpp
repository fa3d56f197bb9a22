/*
 * Reports facts about the machine, the window and the build, and manages a random identifier per
 * directory. The identifier comes from a cache for the run, then from its file, and is made anew
 * only when the file holds no valid one.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

#ifndef QUARZO_APP_VERSION
// Used when the build does not define a version.
#define QUARZO_APP_VERSION "0.0.0"
#endif

namespace engine {

namespace {

constexpr const char* kIdFile = "device_id";
constexpr std::size_t kIdLength = 32;

// Rejects upper-case digits and any other length, so a damaged or cut-off file leads to a new
// identifier.
bool isValidId(const std::string& id) {
    return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string makeRandomId() {
    std::random_device device;  // the OS entropy source, not a seeded generator
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    // Each 32-bit draw gives eight digits, four bits at a time, so four draws fill the 32.
    while (id.size() < kIdLength) {
        unsigned int bits = device();
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4)
            id.push_back(HEX[bits & 0xF]);
    }
    return id;
}

// A missing file yields an empty string, which isValidId turns down; reading by word also drops
// the trailing newline.
std::string readId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string id;
    in >> id;
    return id;
}

// Temp file then rename, so a crash never leaves a half-written identifier.
bool writeId(const std::filesystem::path& file, const std::string& id) {
    // Sits beside the target, so the rename stays within one file system.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        // Flushed before the check, so that a full disk shows up here and not after the old file
        // has been replaced. The block then closes the stream ahead of the rename.
        out.flush();
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, file, error);
    return !error;
}

}  // namespace

std::string DeviceInfo::uniqueIdentifierIn(const std::string& directory) {
    // One value per directory for the run, even when the file cannot be written.
    static std::map<std::string, std::string> cache;
    if (auto it = cache.find(directory); it != cache.end())
        return it->second;
    const std::filesystem::path file = std::filesystem::path(directory) / kIdFile;
    std::string id = readId(file);
    if (!isValidId(id)) {
        id = makeRandomId();
        // With no directory set, nothing is written to the working directory. That identifier is
        // cached under the empty name, so setting a directory later leads to its own one.
        if (directory.empty() || !writeId(file, id))
            logf("DeviceInfo cannot keep the device id in {}; using one for this run only",
                 file.string());
    }
    cache[directory] = id;
    return id;
}

std::string DeviceInfo::uniqueIdentifier() {
    return uniqueIdentifierIn(DataDirectory::path());
}

std::string DeviceInfo::model() {
    utsname names{};
    if (uname(&names) != 0)
        return "unknown";
    return std::string(names.sysname) + " " + names.machine;
}

int DeviceInfo::screenWidth() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->screenSize().x : 720;
}

int DeviceInfo::screenHeight() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->screenSize().y : 1280;
}

std::string DeviceInfo::appVersion() {
    return QUARZO_APP_VERSION;
}

}  // namespace engine
