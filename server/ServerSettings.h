#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarzo {

class SessionCredentials;

// Optional keys of the login reply; an unset value is left out of the reply.
struct LoginSettings {
    std::string latestVersion;         // "lver"
    std::optional<int> forceUpdate;    // "fu"
    std::optional<int> showRank;       // "showrank"
    std::optional<int> pushLuckyShot;  // "pushls"
    std::optional<int> pushPyramid;    // "pushprmd"
};

struct ServiceSettings {
    LoginSettings login;
    // How long a leaderboard reply is reused; a new unflagged game of its level ends it early.
    int rankCacheMilliseconds = 1000;
    // The server clock in Unix seconds (UTC); tests replace it.
    std::function<std::int64_t()> clock;
    // Issues credentials at login and checks them on every write. quarzo-server always sets
    // it; without it (a library user's choice) writes are taken on the uid alone, as before.
    std::shared_ptr<const SessionCredentials> credentials;
};

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string prefix = "/quarzo";
    int threads = 0;  // 0: one per core, at least 8
    std::size_t maxBodyBytes = 16 * 1024;
    // Per session credential where a valid one is sent, else per client address; 0 turns every
    // limit off.
    double requestsPerSecond = 50;
    double burst = 100;
    // The outer limit of one client address over its requests with a valid credential (many
    // players may share an address).
    double addressRequestsPerSecond = 500;
    double addressBurst = 1000;
    std::string tlsCertificate;
    std::string tlsKey;
    std::string corsOrigin = "*";
    bool accessLog = true;
    // A request must arrive whole within this of its first byte, however its bytes trickle in.
    int requestTimeoutMilliseconds = 10'000;
    // A connection with no request under way is closed after this many seconds.
    int keepAliveSeconds = 5;
    std::size_t connectionsPerAddress = 100;  // open at once; 0: no cap
    std::size_t maxConnections = 0;           // 0: what the file limit allows
    // A folder served as static files under /play (the browser build); empty: none.
    std::string webDir;
};

}  // namespace quarzo
