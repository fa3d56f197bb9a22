#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "StorageRecords.h"

namespace quarzo {

// A storage failure (database unreachable, disk full): answered as 503, never as a bad request.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Everything the server keeps. Implementations are safe to call from many threads at once and
// bind every value they send to the database.
class Storage {
  public:
    virtual ~Storage() = default;

    // Creates a player with a fresh uid (1 .. 2^31-1) and the given device id.
    virtual PlayerIdentity createPlayer(const LoginInfo& login, std::int64_t deviceId) = 0;
    virtual std::optional<PlayerRecord> findPlayer(std::int64_t uid) = 0;
    virtual void recordLogin(std::int64_t uid, const LoginInfo& login) = 0;
    // False when the uid is unknown.
    virtual bool saveSnapshot(std::int64_t uid, const ProfileSnapshot& snapshot) = 0;

    // Idempotent inserts: a row whose key is already held returns the held id and stores nothing.
    // Game key: uid, level and the four start and end times. Ledger key: uid, device, local id.
    virtual StoredRow storeGame(const GameReport& game) = 0;
    virtual StoredRow storeBooking(const BookingReport& booking) = 0;

    // Best unflagged score of each player for `level` among games that ended at or after
    // `endedSince`, best first (earlier time, then lower uid on ties), at most `limit` rows.
    virtual std::vector<RankEntry> queryRank(std::int64_t level, std::int64_t endedSince,
                                             int limit) = 0;

    // Keeps the digest of `uid`'s recovery code (never the code), replacing an earlier one.
    virtual void saveRecoveryCode(std::int64_t uid, const std::string& digest, std::int64_t at) = 0;
    // Uses up the code with this digest in one step: its player now belongs to the device of
    // `login` under `deviceId`. Nothing when no code has the digest.
    virtual std::optional<RecoveredPlayer> recoverPlayer(const std::string& digest,
                                                         const LoginInfo& login,
                                                         std::int64_t deviceId) = 0;

    virtual RowCounts counts() = 0;
};

struct StorageOptions {
    int connections = 8;  // pool size; one per server thread serves best
    // Rows in a leaderboard period beyond which games are walked in score order instead of
    // reading the whole period: such a period holds its leaders among its first rows.
    int periodScanLimit = 20000;
    // Leaderboards are read day by day from the games' index by day (see `selectLeaders`); off,
    // every leaderboard reads its whole period (or walks it in score order past
    // `periodScanLimit` rows), as before that index existed.
    bool rankByDay = true;
    // A partial day at a period's start holding fewer games than this is read whole, otherwise
    // walked best first; 0: the backend's choice (SQLite 2,000, PostgreSQL 1,000).
    std::int64_t rankEdgeReadRows = 0;
    // SQLite: fsync every commit (FULL) so an acknowledged row survives a power cut; NORMAL
    // trades that for write speed.
    bool sqliteFullSync = true;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL (throws in a build without it); anything
// else is a SQLite file path.
std::unique_ptr<Storage> openStorage(const std::string& location, const StorageOptions& options);

}  // namespace quarzo
