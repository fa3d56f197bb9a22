// The preference store's file as the engine reads it (engine::Preferences from its JSON file):
// the input is the file's text. Every integer member that an int holds reads back as written,
// nothing else is taken, and a store written back reads again as the same values.
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

using namespace quarzo;

namespace {

// What the store should hold for the file's text, read with the same JSON parser.
std::map<std::string, int> expectedValues(std::string_view text) {
    std::map<std::string, int> values;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
                values[key] = static_cast<int>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            const std::int64_t v = value.get<std::int64_t>();
            if (v >= INT_MIN && v <= INT_MAX)
                values[key] = static_cast<int>(v);
        }
    }
    return values;
}

void expectStore(const std::map<std::string, int>& values, const nlohmann::json& keys,
                 const char* when) {
    for (const auto& [key, value] : values) {
        fuzz::check(engine::Preferences::hasKey(key), when, key);
        fuzz::check(engine::Preferences::getInt(key, value ^ 1) == value, when, key);
    }
    if (keys.is_object())
        for (const auto& [key, value] : keys.items())
            fuzz::check(values.count(key) > 0 || !engine::Preferences::hasKey(key), when, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const bool quiet = (engine::Log::setStderr(false), true);
    (void)quiet;
    const std::string_view text = fuzz::bytes(data, size);
    const std::string path = folder.write("preferences.json", text);
    engine::Preferences::setFile(path);

    std::map<std::string, int> values = expectedValues(text);
    const nlohmann::json keys = nlohmann::json::parse(text, nullptr, false);
    expectStore(values, keys, "the file's value not read as written");

    // A change writes the whole store; read back from the file, it holds the same.
    engine::Preferences::setInt("fuzz.written", 7);
    values["fuzz.written"] = 7;
    engine::Preferences::setFile(path);
    expectStore(values, keys, "the store written back reads differently");
    return 0;
}
