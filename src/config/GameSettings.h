#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quarzo {

// The game's settings file, "settings.json" in the data directory: the game server base URL and
// the ad service's app id, ad unit ids and simulation mode. Nothing secret is built in; a
// missing file is written once with these defaults so that it can be edited.
//   {"homeUrl": "https://host/quarzo",
//    "ads": {"appId": "...", "banner": "...", "interstitial": "...", "rewarded": "...",
//            "simulation": "sim"}}
struct GameSettings {
    // A reserved name that never resolves: without a configured server the game plays offline.
    static constexpr const char* kDefaultHomeUrl = "https://server.quarzo.invalid/quarzo";
    static constexpr const char* kFileName = "settings.json";

    std::string homeUrl = kDefaultHomeUrl;
    std::string adAppId = "sim-app-quarzo";
    std::string adBanner = "sim-banner";
    std::string adInterstitial = "sim-interstitial";
    std::string adRewarded = "sim-rewarded";
    // A mode name or an object, as engine::AdSimulation::fromJson reads it.
    nlohmann::json adSimulation = "sim";

    // The settings in force (defaults until load() or apply()).
    static const GameSettings& current();
    // Reads the data directory's file (writing the defaults when it has none), then applies a
    // command-line server URL. Returns false, with `error` set, only when the command-line URL
    // is refused; a bad value in the file is logged and replaced by its default.
    static bool load(const std::string& serverOverride, std::string* error);
    // Makes `settings` current and hands homeUrl to ZavGameConfig.
    static void apply(GameSettings settings);

    static GameSettings fromJson(const nlohmann::json& json, const std::string& source);
    nlohmann::json toJson() const;

    // The accepted form of a base URL: https://host[:port][/path], or http:// for a loopback
    // host (127.0.0.1, ::1, localhost); no credentials, query or fragment; trailing slashes
    // removed. Nothing, with `why` set, when the URL is refused.
    static std::optional<std::string> checkHomeUrl(std::string_view url, std::string* why);
};

}  // namespace quarzo
