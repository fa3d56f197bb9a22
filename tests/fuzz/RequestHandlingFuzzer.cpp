// The server's handling of one request below its HTTP transport, end to end in process: the
// endpoint from the path (endpointFromPath), then GameService::handle with the query string and
// the form body, as the transport calls it for a parsed request, storing into a real SQLite
// database. The input is the path with its query ("/login?uid=0&..."), a line "---", then the
// form body. The transport's own part (request line, headers, method, prefix, rate limits) is
// not reached here: it is being replaced, and gets its target with the new one.
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GameService.h"
#include "QueryValues.h"
#include "SqliteStorage.h"

using namespace quarzo;

namespace {

// The SQLite backend, with device ids counted instead of drawn from the secure random source:
// a run is then the same every time, and the fuzzer can learn a device id from a login reply.
class CountedDeviceIds : public Storage {
  public:
    explicit CountedDeviceIds(const std::string& path)
        : inner_(path, StorageOptions{.connections = 1, .sqliteFullSync = false}) {}

    PlayerIdentity createPlayer(const LoginInfo& login, std::int64_t) override {
        return inner_.createPlayer(login, ++lastDeviceId_);
    }
    std::optional<PlayerRecord> findPlayer(std::int64_t uid) override {
        return inner_.findPlayer(uid);
    }
    void recordLogin(std::int64_t uid, const LoginInfo& login) override {
        inner_.recordLogin(uid, login);
    }
    bool saveSnapshot(std::int64_t uid, const ProfileSnapshot& snapshot) override {
        return inner_.saveSnapshot(uid, snapshot);
    }
    StoredRow storeGame(const GameReport& game) override { return inner_.storeGame(game); }
    StoredRow storeBooking(const BookingReport& booking) override {
        return inner_.storeBooking(booking);
    }
    std::vector<RankEntry> queryRank(std::int64_t level, std::int64_t endedSince,
                                     int limit) override {
        return inner_.queryRank(level, endedSince, limit);
    }
    void saveRecoveryCode(std::int64_t uid, const std::string& digest, std::int64_t at) override {
        inner_.saveRecoveryCode(uid, digest, at);
    }
    std::optional<RecoveredPlayer> recoverPlayer(const std::string& digest, const LoginInfo& login,
                                                 std::int64_t deviceId) override {
        return inner_.recoverPlayer(digest, login, deviceId);
    }
    RowCounts counts() override { return inner_.counts(); }

  private:
    SqliteStorage inner_;
    std::int64_t lastDeviceId_ = 1000;
};

struct Server {
    Server()
        : storage(scratch.file("server.sqlite")),
          // A fixed clock (2026-01-01 00:00:00 UTC) and no reuse of leaderboard replies, which
          // would hang on wall time.
          service(storage, ServiceSettings{.rankCacheMilliseconds = 0,
                                           .clock = [] { return std::int64_t{1767225600}; }}) {}
    fuzz::ScratchFolder scratch;
    CountedDeviceIds storage;
    GameService service;
};

void checkReply(const ServiceReply& reply, std::string_view request) {
    const int s = reply.status;
    fuzz::check(s == 200 || s == 400 || s == 403 || s == 404, "an unexpected status", request);
    const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    fuzz::check(body.is_object(), "a reply that is not a JSON object", reply.body);
    fuzz::check(body.contains("ret") && body["ret"].is_number_integer() &&
                    body["ret"].get<int>() == (s == 200 ? 0 : s),
                "a reply whose ret does not match its status", reply.body);
    fuzz::check(isCleanText(reply.body), "a reply with unclean text", reply.body);
    if (s != 200)
        return;
    for (const char* key : {"uid", "did", "id_in_server"})
        if (body.contains(key))
            fuzz::check(body[key].is_number_integer() && body[key].get<std::int64_t>() > 0 &&
                            (std::string_view(key) == "id_in_server" ||
                             body[key].get<std::int64_t>() <= INT32_MAX),
                        "an id the game cannot hold", reply.body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server server;
    const auto split = fuzz::parts(fuzz::bytes(data, size), 2);
    const std::string_view target = split[0];
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    const Endpoint endpoint = endpointFromPath(path);
    // The transport answers an unknown path itself and reads a form only for the snapshot.
    if (endpoint == Endpoint::Unknown)
        return 0;
    const std::string_view form = endpoint == Endpoint::Snapshot ? split[1] : std::string_view();
    const ServiceReply reply = server.service.handle(endpoint, query, form);
    // QUARZO_FUZZ_VERBOSE prints each answer, to see which seeds reach the storage.
    static const bool verbose = std::getenv("QUARZO_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "%.*s -> %d %s %s\n", static_cast<int>(path.size()), path.data(),
                     reply.status, reply.outcome.c_str(), reply.body.c_str());
    checkReply(reply, target);
    return 0;
}
