#pragma once
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GameService.h"
#include "SqliteStorage.h"

// The game service on a SQLite store in a scratch folder, as the server targets drive it.
namespace quarzo::fuzz {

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

struct ServiceOnSqlite {
    ServiceOnSqlite()
        : storage(scratch.file("server.sqlite")),
          // A fixed clock (2026-01-01 00:00:00 UTC) and no reuse of leaderboard replies, which
          // would hang on wall time.
          service(storage, ServiceSettings{.rankCacheMilliseconds = 0,
                                           .clock = [] { return std::int64_t{1767225600}; }}) {}
    ScratchFolder scratch;
    CountedDeviceIds storage;
    GameService service;
};

}  // namespace quarzo::fuzz
