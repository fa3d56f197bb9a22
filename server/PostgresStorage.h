#pragma once

#include <memory>
#include <string>

#include "ConnectionPool.h"
#include "RankSelection.h"
#include "Storage.h"

namespace pqxx {
class nontransaction;
}

namespace quarzo {

class PostgresConnection;

// The backend for when one machine is outgrown: PostgreSQL through libpqxx, one pooled
// connection per server thread, every statement prepared once per connection.
class PostgresStorage : public Storage {
  public:
    PostgresStorage(const std::string& url, const StorageOptions& options);
    ~PostgresStorage() override;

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
    std::vector<RankEntry> leadersOfPeriod(pqxx::nontransaction& work, std::int64_t level,
                                           std::int64_t endedSince, int limit);

    int _periodScanLimit;
    bool _rankByDay;
    RankPlanLimits _rankLimits;
    template <class Operation>
    auto run(Operation&& operation);

    std::unique_ptr<ConnectionPool<PostgresConnection>> _pool;
};

}  // namespace quarzo
