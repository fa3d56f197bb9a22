/*
 * Turns the settings file and an optional command-line server URL into one process-wide settings
 * object. Loading parses the file over a copy of the defaults, lets the command-line URL replace
 * the address, and only then publishes the result, which also passes the address on to the game
 * configuration. Both sources of an address go through the same URL check, so they cannot differ
 * in what they accept. Loading has to run before readers ask for the current settings, or they get
 * the defaults.
 */
#include "config/GameSettings.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "config/ZavGameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace quarzo {

namespace {

GameSettings& settings() {
    static GameSettings s;
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hostNameChars(std::string_view host) {
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return !host.empty();
}

bool ipv6Chars(std::string_view host) {
    for (char c : host)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
            return false;
    return !host.empty();
}

// Always returns false, so that a check can set its reason and fail in one statement; why may be
// null.
bool refuse(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return false;
}

// Splits "host[:port]" or "[v6][:port]" and checks both parts.
bool checkAuthority(std::string_view authority, std::string* host, std::string* why) {
    if (authority.find('@') != std::string_view::npos)
        return refuse(why, "it carries credentials (user@host)");
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return refuse(why, "its IPv6 host has no closing bracket");
        *host = lower(authority.substr(1, close - 1));
        if (!ipv6Chars(*host))
            return refuse(why, "its IPv6 host is not valid");
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return refuse(why, "text follows its IPv6 host");
        // Here rest is either empty or starts with a colon: "[::1]:8080" gives host "::1" and port
        // "8080", while "[::1]:" is refused by the next test because a colon promises a port.
        port = rest.empty() ? rest : rest.substr(1);
        if (!rest.empty() && port.empty())
            return refuse(why, "its port is empty");
    } else {
        // The first colon ends the host, so an IPv6 address without brackets, such as "::1",
        // leaves an empty host and is refused.
        size_t colon = authority.find(':');
        *host = lower(authority.substr(0, colon));
        if (!hostNameChars(*host))
            return refuse(why, "its host is missing or not a host name");
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty())
                return refuse(why, "its port is empty");
        }
    }
    if (!port.empty()) {
        // Five digits at most keep the sum below from overflowing an int: the largest possible
        // value is 99999, which the range test then refuses. Leading zeros count as digits, so
        // "00080" passes as 80 and "000080" does not.
        if (port.size() > 5)
            return refuse(why, "its port is not a number from 1 to 65535");
        int value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return refuse(why, "its port is not a number from 1 to 65535");
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return refuse(why, "its port is not a number from 1 to 65535");
    }
    return true;
}

// An existing but empty file gives an empty string, not nullopt, so load() reports invalid JSON
// and leaves the file as it is instead of writing defaults over it.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void writeDefaults(const std::string& path) {
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream, which flushes it, before the rename. The text is
        // built under a temporary name so that an interrupted write leaves no half-written file
        // under the real one.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << GameSettings{}.toJson().dump(2) << "\n";
        if (!out) {
            engine::logf("GameSettings cannot write {}", temp);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error)
        engine::logf("GameSettings cannot write {}: {}", path, error.message());
}

}  // namespace

std::optional<std::string> GameSettings::checkHomeUrl(std::string_view url, std::string* why) {
    for (char c : url) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative
        // and count as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') {
            refuse(why, "it contains spaces, control characters or backslashes");
            return std::nullopt;
        }
        if (c == '?' || c == '#') {
            refuse(why, "it has a query or fragment (request paths are appended to it)");
            return std::nullopt;
        }
    }
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) {
        refuse(why, "it has no scheme (https://)");
        return std::nullopt;
    }
    const std::string scheme = lower(url.substr(0, sep));
    if (scheme != "https" && scheme != "http") {
        refuse(why, "its scheme is neither https nor http");
        return std::nullopt;
    }
    std::string_view rest = url.substr(sep + 3);
    size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string path(slash == std::string_view::npos ? std::string_view() : rest.substr(slash));
    std::string host;
    if (!checkAuthority(authority, &host, why))
        return std::nullopt;
    // host comes back lowercased and without brackets, so "[::1]" and "LOCALHOST" both match here.
    if (scheme == "http" && host != "127.0.0.1" && host != "::1" && host != "localhost") {
        refuse(why, "plain http is accepted only for a loopback host (127.0.0.1, ::1, localhost)");
        return std::nullopt;
    }
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return scheme + "://" + std::string(authority) + path;
}

GameSettings GameSettings::fromJson(const nlohmann::json& json, const std::string& source) {
    // Starts from the defaults, so a key that is absent or refused keeps its default without
    // further code.
    GameSettings s;
    if (!json.is_object()) {
        engine::logf("GameSettings: {} is not a JSON object; using the defaults", source);
        return s;
    }
    if (auto it = json.find("homeUrl"); it != json.end()) {
        std::string why;
        std::optional<std::string> url =
            it->is_string() ? checkHomeUrl(it->get<std::string>(), &why) : std::nullopt;
        if (url)
            s.homeUrl = *url;
        else
            engine::logf("GameSettings: homeUrl in {} refused ({}); using {}", source,
                         it->is_string() ? why : "not a string", s.homeUrl);
    }
    if (auto ads = json.find("ads"); ads != json.end() && ads->is_object()) {
        auto text = [&](const char* key, std::string& field) {
            if (auto it = ads->find(key); it != ads->end()) {
                if (it->is_string())
                    field = it->get<std::string>();
                else
                    engine::logf("GameSettings: ads.{} in {} is not a string; ignored", key,
                                 source);
            }
        };
        text("appId", s.adAppId);
        text("banner", s.adBanner);
        text("interstitial", s.adInterstitial);
        text("rewarded", s.adRewarded);
        if (auto it = ads->find("simulation"); it != ads->end())
            s.adSimulation = *it;
    }
    return s;
}

nlohmann::json GameSettings::toJson() const {
    return {{"homeUrl", homeUrl},
            {"ads",
             {{"appId", adAppId},
              {"banner", adBanner},
              {"interstitial", adInterstitial},
              {"rewarded", adRewarded},
              {"simulation", adSimulation}}}};
}

const GameSettings& GameSettings::current() {
    return settings();
}

void GameSettings::apply(GameSettings s) {
    settings() = std::move(s);
    // s has been moved from by now, so the address is read back from the stored settings.
    ZavGameConfig::homeUrl = settings().homeUrl;
}

bool GameSettings::load(const std::string& serverOverride, std::string* error) {
    GameSettings s;
    if (!engine::DataDirectory::path().empty()) {
        const std::string path = engine::DataDirectory::file(kFileName);
        if (std::optional<std::string> text = readFile(path)) {
            // With exceptions turned off, bad text gives a discarded value to test instead of a
            // throw, so a broken file does not stop the load.
            nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_discarded())
                engine::logf("GameSettings: {} is not valid JSON; using the defaults", path);
            else
                s = fromJson(json, path);
        } else {
            writeDefaults(path);
        }
    }
    // A refused URL returns before apply(), which leaves the settings in force untouched. An
    // accepted one replaces the file's address for this run only, as nothing writes it back.
    if (!serverOverride.empty()) {
        std::string why;
        std::optional<std::string> url = checkHomeUrl(serverOverride, &why);
        if (!url) {
            if (error)
                *error = "the server URL given on the command line is refused: " + why;
            return false;
        }
        s.homeUrl = *url;
    }
    apply(std::move(s));
    return true;
}

}  // namespace quarzo
