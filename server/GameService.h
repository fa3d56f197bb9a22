#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RankCache.h"
#include "ServerSettings.h"
#include "SessionCredentials.h"
#include "Storage.h"

namespace quarzo {

class QueryValues;

enum class Endpoint {
    Login,
    QueryUser,
    Snapshot,
    Booking,
    ReportLevel,
    ReportBooking,
    QueryRank,
    Time,
    RecoveryCode,
    Recover,
    Unknown,
};

// "/login" -> Endpoint::Login; Unknown for anything else.
Endpoint endpointFromPath(std::string_view path);
const char* endpointPath(Endpoint endpoint);

struct ServiceReply {
    int status = 200;
    std::string body;     // one JSON object
    std::string outcome;  // a short word or two for the access log; never a secret
    std::int64_t uid = -1;
};

// The game protocol without the transport: checks every value, stores, and builds the JSON
// reply with exactly the keys the game reads. Safe to call from many threads at once.
class GameService {
  public:
    GameService(Storage& storage, ServiceSettings settings);

    ServiceReply handle(Endpoint endpoint, std::string_view query, std::string_view form);

    // The claims of the query's credential ("tok") when it is signed by a key of this server
    // and not expired, whoever it names; nothing otherwise. The rate limit keys on it.
    std::optional<SessionClaims> validCredential(std::string_view query) const;

    static constexpr int RANK_ROWS = 100;

  private:
    ServiceReply dispatch(Endpoint endpoint, std::string_view query, std::string_view form);
    ServiceReply login(std::string_view query);
    ServiceReply queryUser(std::string_view query);
    ServiceReply snapshot(std::string_view query, std::string_view form);
    ServiceReply booking(std::string_view query);
    ServiceReply reportLevel(std::string_view query);
    ServiceReply reportBooking(std::string_view query);
    ServiceReply queryRank(std::string_view query);
    ServiceReply time(std::string_view query);
    ServiceReply recoveryCode(std::string_view query);
    ServiceReply recover(std::string_view query);
    // A write's proof: Missing when no credential was sent; Valid when it is signed, unexpired
    // and names `uid` on the device that `player` is now bound to; otherwise RequestError(403).
    CredentialCheck requireCredential(const QueryValues& q, std::int64_t uid,
                                      const std::optional<PlayerRecord>& player) const;
    std::int64_t now() const;

    Storage& _storage;
    ServiceSettings _settings;
    RankCache _rankCache;
};

}  // namespace quarzo
