#pragma once

#include <memory>
#include <string>

#include "ConnectionPool.h"
#include "RankSelection.h"
#include "Storage.h"

namespace quarzo {

class SqliteConnection;
class SqliteWriteQueue;

// The embedded backend: one SQLite file in WAL mode. Readers run side by side on pooled
// connections; writes go through one writer thread that commits them in groups.
class SqliteStorage : public Storage {
  public:
    SqliteStorage(const std::string& path, const StorageOptions& options);
    ~SqliteStorage() override;

    PlayerIdentity createPlayer(const LoginInfo& login, std::int64_t deviceId) override;
    std::optional<PlayerRecord> findPlayer(std::int64_t uid) override;
    void recordLogin(std::int64_t uid, const LoginInfo& login) override;
    bool saveSnapshot(std::int64_t uid, const ProfileSnapshot& snapshot) override;
    StoredRow storeGame(const GameReport& game) override;
    StoredRow storeBooking(const BookingReport& booking) override;
    std::vector<RankEntry> queryRank(std::int64_t level, std::int64_t endedSince,
                                     int limit) override;
    void saveRecoveryCode(std::int64_t uid, const std::string& digest, std::int64_t at) override;
    std::optional<RecoveredPlayer> recoverPlayer(const std::string& digest, const LoginInfo& login,
                                                 std::int64_t deviceId) override;
    RowCounts counts() override;

  private:
    // Every game of the period, or the period walked in score order past `periodScanLimit` rows.
    std::vector<RankEntry> leadersOfPeriod(SqliteConnection& connection, std::int64_t level,
                                           std::int64_t endedSince, int limit);

    int _periodScanLimit;
    bool _rankByDay;
    RankPlanLimits _rankLimits;
    std::string _path;
    std::unique_ptr<SqliteWriteQueue> _writes;
    std::unique_ptr<ConnectionPool<SqliteConnection>> _pool;
};

}  // namespace quarzo
