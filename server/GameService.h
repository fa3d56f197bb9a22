#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RankCache.h"
#include "ServerSettings.h"
#include "Storage.h"

namespace quarzo {

enum class Endpoint {
    Login,
    QueryUser,
    Snapshot,
    Booking,
    ReportLevel,
    ReportBooking,
    QueryRank,
    Time,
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
    std::int64_t now() const;

    Storage& _storage;
    ServiceSettings _settings;
    RankCache _rankCache;
};

}  // namespace quarzo
