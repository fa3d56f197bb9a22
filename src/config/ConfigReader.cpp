/*
 * Turns the JSON text of the stage, ball and avatar files into records and throws ConfigError at
 * the first element that does not fit, so a caller gets the whole list or none. The parsers share
 * one path: parse the text, fetch the array under the top-level key, check each element's shape,
 * then read its values. The shape check has to come first because the later reads rely on it.
 * loadResource fetches the text by resource name and reports a missing one with the same error
 * type.
 */
#include "config/ConfigReader.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <climits>

#include "config/ConfigError.h"
#include "engine/platform/Resources.h"

namespace quarzo::ConfigReader {

namespace {

using nlohmann::json;

// The array under the file's one top-level key.
const json& topArray(const json& root, const char* key, const std::string& resource) {
    // find() on a value that is not an object gives end(), so without this check a bare array
    // would be reported as a missing key.
    if (!root.is_object())
        throw ConfigError(resource, "the text is not a JSON object");
    auto it = root.find(key);
    if (it == root.end())
        throw ConfigError(resource, fmt::format("the top-level key \"{}\" is missing", key));
    if (!it->is_array())
        throw ConfigError(resource, fmt::format("\"{}\" is not an array", key));
    // This refers into `root`, so the caller must keep `root` alive while it reads the list.
    return *it;
}

json parse(std::string_view text, const std::string& resource) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // The parser's own text gives the byte offset of the fault. Every kind it throws is
        // caught, not only parse_error: a number too large for a double (1E999) throws
        // out_of_range, which would otherwise escape start-up's check as no ConfigError at all.
        throw ConfigError(resource, fmt::format("not valid JSON ({})", e.what()));
    }
}

// A JSON integer that fits an int (larger numbers would wrap silently).
bool isInt(const json& value) {
    // is_number_integer() is true for unsigned values too, so this case must come first:
    // 18446744073709551615 read as a long long would become -1 and pass the range check below.
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    if (value.is_number_integer()) {
        long long v = value.get<long long>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    // Numbers written as 5.0 or 1e3 end here too, because the parser stores them as floating
    // point.
    return false;
}

int integerAt(const json& element, size_t position, const char* field, size_t index,
              const char* key, const std::string& resource) {
    // at() throws the JSON library's own exception when the position is absent, so
    // requirePositions must have accepted the element before this.
    const json& value = element.at(position);
    if (!isInt(value))
        throw ConfigError(resource, fmt::format("\"{}\" element {}: position {} ({}) is not an "
                                                "integer",
                                                key, index, position, field));
    return value.get<int>();
}

void requirePositions(const json& element, size_t count, const char* layout, size_t index,
                      const char* key, const std::string& resource) {
    // `count` is a minimum: further values in the element are accepted and ignored.
    if (!element.is_array() || element.size() < count)
        throw ConfigError(
            resource, fmt::format("\"{}\" element {} is not an array of {}", key, index, layout));
}

}  // namespace

std::vector<StageConfig> parseStages(std::string_view text, const std::string& resource) {
    constexpr const char* key = "StageData";
    const json root = parse(text, resource);
    std::vector<StageConfig> stages;
    const json& list = topArray(root, key, resource);
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        requirePositions(e, 4, "four integers (id, target, time, passReward)", i, key, resource);
        // Braced values are evaluated left to right, so the first bad position is the one
        // reported. Zero and negative numbers pass.
        stages.push_back({integerAt(e, 0, "id", i, key, resource),
                          integerAt(e, 1, "target", i, key, resource),
                          integerAt(e, 2, "time", i, key, resource),
                          integerAt(e, 3, "passReward", i, key, resource)});
    }
    return stages;
}

std::vector<BallConfig> parseBalls(std::string_view text, const std::string& resource) {
    constexpr const char* key = "BallsData";
    const json root = parse(text, resource);
    std::vector<BallConfig> balls;
    const json& list = topArray(root, key, resource);
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        requirePositions(e, 3, "three values (id, image, price)", i, key, resource);
        // Checked before the get<std::string>() below, which would otherwise throw a JSON
        // exception instead of a ConfigError.
        if (!e[1].is_string())
            throw ConfigError(
                resource,
                fmt::format("\"{}\" element {}: position 1 (image) is not a string", key, i));
        const int id = integerAt(e, 0, "id", i, key, resource);
        // The skins' materials are a table indexed by id - 1: an id past the limit would make
        // start-up build millions of them and run out of memory.
        if (id < 1 || id > kMaxBallId)
            throw ConfigError(
                resource, fmt::format("\"{}\" element {}: position 0 (id) is not from 1 to {}", key,
                                      i, kMaxBallId));
        // Repeated ids are all kept; BallMaterials::buildOne then uses the first record with the
        // id.
        balls.push_back({id, e[1].get<std::string>(), integerAt(e, 2, "price", i, key, resource)});
    }
    return balls;
}

std::vector<AvatarConfig> parseAvatars(std::string_view text, const std::string& resource) {
    constexpr const char* key = "AvatarsData";
    const json root = parse(text, resource);
    std::vector<AvatarConfig> avatars;
    const json& list = topArray(root, key, resource);
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        // The order of the tests matters: e["id"] on a const object needs the key to exist, so
        // contains() has to run first.
        if (!e.is_object() || !e.contains("id") || !isInt(e["id"]))
            throw ConfigError(resource, fmt::format("\"{}\" element {} is not an object with an "
                                                    "integer \"id\"",
                                                    key, i));
        AvatarConfig avatar{e["id"].get<int>(), 0};
        if (e.contains("price")) {
            if (!isInt(e["price"]))
                throw ConfigError(
                    resource,
                    fmt::format("\"{}\" element {}: \"price\" is not an integer", key, i));
            avatar.price = e["price"].get<int>();
        }
        // A later avatar with the same id overwrites the earlier one in place. Ids 1, 2, 1 give
        // two avatars in the order 1, 2, the first with the price of the last entry, or 0 if that
        // entry has none.
        bool replaced = false;
        for (AvatarConfig& earlier : avatars) {
            if (earlier.id == avatar.id) {
                earlier = avatar;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            avatars.push_back(avatar);
    }
    return avatars;
}

std::string loadResource(const std::string& resource) {
    std::optional<std::string> text = engine::Resources::loadText(resource);
    // Only an absent result counts as missing. Empty text is returned as it is, and the parsers
    // then refuse it as invalid JSON.
    if (!text)
        throw ConfigError(resource, fmt::format("missing: no {}.json under the assets folder {}",
                                                resource, engine::Resources::root()));
    return std::move(*text);
}

}  // namespace quarzo::ConfigReader
