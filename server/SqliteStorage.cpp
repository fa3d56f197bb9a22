/*
 * Keeps players, games, bookings and recovery codes in one SQLite file and builds leaderboards
 * from the games. A write travels as a closure to the write queue, which runs it in a savepoint on
 * the writer thread and blocks the caller until its group is committed or has failed. The closures
 * may therefore capture arguments by reference, and an exception thrown inside one undoes that
 * write alone. Reads borrow a pooled connection for the length of the method. A leaderboard is
 * ranked either day by day, through SqliteRankReader and selectLeaders in one read transaction, or
 * by leadersOfPeriod; both then get names and avatars from players.
 */
#include "SqliteStorage.h"

#include <climits>
#include <unordered_map>

#include "RankSelection.h"
#include "SqliteConnection.h"
#include "SqliteSchema.h"
#include "SqliteWriteQueue.h"

namespace quarzo {
namespace {

// Placeholders and result columns are matched by position in the methods below, so reordering a
// column list here means reordering the bind or read calls with it.
constexpr const char* INSERT_PLAYER =
    "INSERT INTO players (device_id, device_key, model, width, height, ver, created_at, "
    "last_login_at, luckyshot_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING uid";
constexpr const char* FIND_PLAYER =
    "SELECT uid, device_id, device_key, created_at, luckyshot_time, luckyshot_fail_days "
    "FROM players WHERE uid = ?";
constexpr const char* RECORD_LOGIN =
    "UPDATE players SET model = ?, width = ?, height = ?, ver = ?, last_login_at = ? "
    "WHERE uid = ?";
constexpr const char* SAVE_SNAPSHOT =
    "UPDATE players SET gem = ?, charge_gem = ?, coin = ?, uname = ?, avatar = ?, dress = ?, "
    "snapshot_at = ? WHERE uid = ?";
// A duplicate game makes DO NOTHING skip the insert, and RETURNING then yields no row; storeGame
// takes that silence as its cue to run FIND_GAME.
constexpr const char* INSERT_GAME =
    "INSERT INTO games (uid, level, pass, score, boosters, inter_ad, shoot, goal, remain, "
    "revive_num, revive_ad, revive_gem, revive_cant, start_time_local, end_time_local, "
    "start_time, end_time, ver, flags, received_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT DO NOTHING RETURNING id";
// Has to compare the same columns that make a game unique, otherwise a report refused as a
// duplicate could not be traced back to the row already held.
constexpr const char* FIND_GAME =
    "SELECT id FROM games WHERE uid = ? AND level = ? AND start_time = ? AND end_time = ? "
    "AND start_time_local = ? AND end_time_local = ?";
constexpr const char* INSERT_BOOKING =
    "INSERT INTO bookings (uid, device_id, local_id, event, type, delta, result, note, time, "
    "time_local, checksum, ver, flags, received_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id";
constexpr const char* FIND_BOOKING =
    "SELECT id FROM bookings WHERE uid = ? AND device_id = ? AND local_id = ?";
// The inner LIMIT stops the count early, so a huge period costs no more than the limit. With a
// limit of 20000, a result of 20000 means "at least 20000". INDEXED BY makes SQLite reject the
// statement when the named index is missing or unusable, instead of quietly scanning the table.
constexpr const char* COUNT_PERIOD =
    "SELECT count(*) FROM (SELECT 1 FROM games INDEXED BY games_by_end "
    "WHERE level = ? AND " QUARZO_RANKED_GAME " AND end_time >= ? LIMIT ?)";
// Comes back in no promised order; choosing each player's best among the rows is left to
// BestPerPlayer.
constexpr const char* PERIOD_ROWS =
    "SELECT uid, score, end_time FROM games INDEXED BY games_by_end "
    "WHERE level = ? AND " QUARZO_RANKED_GAME " AND end_time >= ?";
// The order is the leaderboard's own: higher score, then earlier end, then lower uid. Walks that
// stop early depend on it, because the rows they leave unread must rank below those they took.
constexpr const char* SCORE_ROWS =
    "SELECT uid, score, end_time FROM games INDEXED BY games_by_score "
    "WHERE level = ? AND " QUARZO_RANKED_GAME
    " AND end_time >= ? "
    "ORDER BY score DESC, end_time, uid";
// Kept apart from LAST_END because SQLite can answer a lone min() or max() from one end of a
// suitable index, whereas a query asking for both has to scan.
constexpr const char* FIRST_END =
    "SELECT min(end_time) FROM games INDEXED BY games_by_end "
    "WHERE level = ? AND " QUARZO_RANKED_GAME;
constexpr const char* LAST_END =
    "SELECT max(end_time) FROM games INDEXED BY games_by_end "
    "WHERE level = ? AND " QUARZO_RANKED_GAME;
// The range is half open: a game ending exactly at the upper bound is left out, so neighbouring
// ranges that share a bound never count a game twice.
constexpr const char* ENDED_ROWS =
    "SELECT uid, score, end_time FROM games INDEXED BY games_by_end "
    "WHERE level = ? AND " QUARZO_RANKED_GAME " AND end_time >= ? AND end_time < ?";
// Integer division turns Unix seconds into a UTC day number: 200000 / 86400 gives 2, the day
// running from 172800 to 259199. The extra lower bound on end_time trims a day that the period
// enters part way through.
constexpr const char* DAY_ROWS =
    "SELECT uid, score, end_time FROM games INDEXED BY games_by_day "
    "WHERE level = ? AND " QUARZO_RANKED_GAME
    " AND end_time / 86400 = ? AND end_time >= ? "
    "ORDER BY score DESC, end_time, uid";
constexpr const char* PLAYER_FACE = "SELECT uname, avatar FROM players WHERE uid = ?";
// A player holds at most one code: a second save overwrites the digest, and the earlier code stops
// matching. ON CONFLICT (uid) needs a unique constraint on uid to be accepted.
constexpr const char* SAVE_RECOVERY_CODE =
    "INSERT INTO recovery_codes (uid, code_digest, issued_at) VALUES (?, ?, ?) "
    "ON CONFLICT (uid) DO UPDATE SET code_digest = excluded.code_digest, "
    "issued_at = excluded.issued_at";
constexpr const char* USE_RECOVERY_CODE =
    "DELETE FROM recovery_codes WHERE code_digest = ? RETURNING uid";
// RETURNING reports the row after the update, but none of the profile columns is set here, so it
// hands back the profile as last stored.
constexpr const char* MOVE_PLAYER =
    "UPDATE players SET device_id = ?, device_key = ?, model = ?, width = ?, height = ?, "
    "ver = ?, last_login_at = ? WHERE uid = ? "
    "RETURNING gem, charge_gem, coin, uname, avatar, dress, snapshot_at";
constexpr const char* COUNTS =
    "SELECT (SELECT count(*) FROM players), (SELECT count(*) FROM games), "
    "(SELECT count(*) FROM games WHERE flags <> 0), (SELECT count(*) FROM bookings), "
    "(SELECT count(*) FROM bookings WHERE flags <> 0), "
    "(SELECT count(*) FROM players WHERE snapshot_at > 0)";

// Reads a single aggregate for a level. min() and max() over no rows still produce one row,
// holding NULL, so the null test is what tells an empty level from a real time of 0.
std::optional<std::int64_t> nullableInteger(SqliteConnection& connection, const char* sql,
                                            std::int64_t level) {
    Use use(connection.statement(sql));
    use.bind(level);
    if (!use.step() || use.isNull(0)) {
        return std::nullopt;
    }
    return use.integer(0);
}

// One read transaction around a leaderboard's statements: they see one state of the file, and
// the file's read lock is taken once instead of once a statement.
class ReadTransaction {
  public:
    explicit ReadTransaction(SqliteConnection& connection) : _connection(connection) {
        // A plain BEGIN is deferred: SQLite takes the read lock and fixes the visible state at the
        // first SELECT that follows, not here.
        Use(_connection.statement("BEGIN")).step();
    }
    // A copy would end the same transaction a second time.
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction() {
        // Nothing was written, so nothing is lost either way; the connection must only be left
        // outside a transaction for its next use.
        try {
            // Errors are swallowed because an exception leaving a destructor would end the
            // process.
            Use(_connection.statement("COMMIT")).step();
        } catch (const StorageError&) {
            try {
                _connection.exec("ROLLBACK");
            } catch (const StorageError&) {
                // Already outside a transaction.
            }
        }
    }

  private:
    SqliteConnection& _connection;
};

// The reads of `selectLeaders` on one pooled connection.
class SqliteRankReader : public RankReader {
  public:
    explicit SqliteRankReader(SqliteConnection& connection) : _connection(connection) {}

    // Empty when the level has no ranked game. The two statements agree with each other only
    // inside a ReadTransaction, which queryRank opens before it builds the reader.
    std::optional<EndRange> endRange(std::int64_t level) override {
        const auto latest = nullableInteger(_connection, LAST_END, level);
        const auto earliest = nullableInteger(_connection, FIRST_END, level);
        if (!latest || !earliest) {
            return std::nullopt;
        }
        return EndRange{*earliest, *latest};
    }
    // Reads the range whole only if it holds fewer than `cap` rows. False means it was too large
    // and `best` is exactly as it was passed in, so the caller can still choose another way to
    // read the range.
    bool readEnded(std::int64_t level, std::int64_t from, std::int64_t to, std::int64_t cap,
                   BestPerPlayer& best) override {
        Use rows(_connection.statement(ENDED_ROWS));
        rows.bind(level).bind(from).bind(to);
        // Rows gather here first, so giving up half way leaves no partial range in `best`.
        BestPerPlayer ended;
        for (std::int64_t count = 0; rows.step(); ++count) {
            // With a cap of 3, two rows are offered and the arrival of a third ends the read,
            // since 2 + 1 >= 3. An empty range passes for any cap.
            if (count + 1 >= cap) {
                return false;
            }
            ended.offer(rows.integer(0), rows.integer(1), rows.integer(2));
        }
        best.merge(ended);
        return true;
    }
    void walkDay(std::int64_t level, std::int64_t day, std::int64_t from, int limit,
                 BestPerPlayer& best) override {
        Use rows(_connection.statement(DAY_ROWS));
        rows.bind(level).bind(day).bind(from);
        walk(rows, limit, best);
    }
    void walkPeriod(std::int64_t level, std::int64_t from, int limit,
                    BestPerPlayer& best) override {
        Use rows(_connection.statement(SCORE_ROWS));
        rows.bind(level).bind(from);
        walk(rows, limit, best);
    }

  private:
    // In score order each player's first row is their best: stop at `limit` players.
    static void walk(Use& rows, int limit, BestPerPlayer& best) {
        // The player count is tested before stepping, so no row is fetched once the limit is met.
        // It includes players that `best` held on entry, and a limit of 0 reads nothing.
        while (best.players() < static_cast<std::size_t>(limit) && rows.step()) {
            best.offer(rows.integer(0), rows.integer(1), rows.integer(2));
        }
    }

    SqliteConnection& _connection;
};

}  // namespace

// The order matters: version check, writer, migration, then the pool, so that pooled connections
// are created only for a file whose tables are current. A `rankEdgeReadRows` of 0 or less selects
// 2000.
SqliteStorage::SqliteStorage(const std::string& path, const StorageOptions& options)
    : _periodScanLimit(options.periodScanLimit),
      _rankByDay(options.rankByDay),
      _rankLimits{options.rankEdgeReadRows > 0 ? options.rankEdgeReadRows : 2000},
      _path(path) {
    const bool fullSync = options.sqliteFullSync;
    const auto& steps = sqliteSchemaSteps();
    // Checked before the writer opens: opening turns on WAL, which a refused file must not see.
    refuseNewerSchema("sqlite " + path, sqliteSchemaVersion(path), latestSchemaVersion(steps));
    auto writer = std::make_unique<SqliteConnection>(path, fullSync);
    migrateSqliteSchema(*writer, path, steps);
    _writes = std::make_unique<SqliteWriteQueue>(std::move(writer));
    // At least one connection, whatever the options say. The factory copies `path` and the sync
    // flag because the pool may call it after the constructor's arguments are gone.
    _pool = std::make_unique<ConnectionPool<SqliteConnection>>(
        options.connections < 1 ? 1 : options.connections,
        [path, fullSync] { return std::make_unique<SqliteConnection>(path, fullSync); });
}

// Defined here because the header only forward declares SqliteWriteQueue and SqliteConnection, and
// unique_ptr needs the complete types to destroy them.
SqliteStorage::~SqliteStorage() = default;

PlayerIdentity SqliteStorage::createPlayer(const LoginInfo& login, std::int64_t deviceId) {
    return _writes->run<PlayerIdentity>([&](SqliteConnection& connection) {
        Use insert(connection.statement(INSERT_PLAYER));
        insert.bind(deviceId).bind(login.deviceKey).bind(login.model).bind(login.width);
        // The login time fills created_at, last_login_at and luckyshot_time alike.
        insert.bind(login.height).bind(login.ver).bind(login.at).bind(login.at).bind(login.at);
        if (!insert.step()) {
            throw StorageError("sqlite: player insert returned no uid");
        }
        const std::int64_t uid = insert.integer(0);
        // Steps the RETURNING statement to its end; until then it counts as still running on the
        // writer's connection. The uid is copied out beforehand, as the row is gone after the next
        // step.
        while (insert.step()) {
        }
        // The game reads uids as 32-bit signed integers; throwing undoes the insert.
        if (uid > INT32_MAX) {
            throw StorageError("no uid left within 32 bits");
        }
        return PlayerIdentity{uid, deviceId};
    });
}

std::optional<PlayerRecord> SqliteStorage::findPlayer(std::int64_t uid) {
    auto connection = _pool->borrow();
    Use find(connection->statement(FIND_PLAYER));
    find.bind(uid);
    if (!find.step()) {
        return std::nullopt;
    }
    PlayerRecord record;
    record.identity = {find.integer(0), find.integer(1)};
    record.deviceKey = find.text(2);
    record.createdAt = find.integer(3);
    record.luckyShotTime = find.integer(4);
    record.luckyShotFailDays = find.integer(5);
    return record;
}

void SqliteStorage::recordLogin(std::int64_t uid, const LoginInfo& login) {
    // An unknown uid updates no row and is not reported. The bool is only there because `run`
    // needs a result type it can construct.
    _writes->run<bool>([&](SqliteConnection& connection) {
        Use update(connection.statement(RECORD_LOGIN));
        update.bind(login.model).bind(login.width).bind(login.height).bind(login.ver);
        update.bind(login.at).bind(uid).step();
        return true;
    });
}

bool SqliteStorage::saveSnapshot(std::int64_t uid, const ProfileSnapshot& snapshot) {
    return _writes->run<bool>([&](SqliteConnection& connection) {
        Use update(connection.statement(SAVE_SNAPSHOT));
        update.bind(snapshot.gem).bind(snapshot.chargeGem).bind(snapshot.coin);
        update.bind(snapshot.uname).bind(snapshot.avatar).bind(snapshot.dress);
        update.bind(snapshot.at).bind(uid).step();
        // SQLite counts matched rows even when the values stay the same, so 0 means the uid is
        // unknown. It has to be read inside this closure, before the next write on the shared
        // connection replaces the count.
        return connection.changes() > 0;
    });
}

StoredRow SqliteStorage::storeGame(const GameReport& g) {
    return _writes->run<StoredRow>([&](SqliteConnection& connection) {
        {
            Use insert(connection.statement(INSERT_GAME));
            insert.bind(g.uid).bind(g.level).bind(g.pass).bind(g.score).bind(g.boosters);
            insert.bind(g.interAd).bind(g.shoot).bind(g.goal).bind(g.remain).bind(g.reviveNum);
            insert.bind(g.reviveAd).bind(g.reviveGem).bind(g.reviveCant).bind(g.startTimeLocal);
            insert.bind(g.endTimeLocal).bind(g.startTime).bind(g.endTime).bind(g.ver);
            insert.bind(g.flags).bind(g.receivedAt);
            // A row here means the game is new. Otherwise the block closes the insert before the
            // lookup, which runs in the same savepoint on the only writing thread, so no other
            // queued write can slip in between.
            if (insert.step()) {
                const StoredRow row{insert.integer(0), true};
                while (insert.step()) {
                }
                return row;
            }
        }
        Use find(connection.statement(FIND_GAME));
        find.bind(g.uid).bind(g.level).bind(g.startTime).bind(g.endTime).bind(g.startTimeLocal);
        find.bind(g.endTimeLocal);
        if (!find.step()) {
            // Reached if the insert was skipped for a conflict on something other than the columns
            // FIND_GAME compares; the caller gets an error rather than a made-up id.
            throw StorageError("sqlite: game neither inserted nor found");
        }
        return StoredRow{find.integer(0), false};
    });
}

// Works like storeGame, with uid, device id and local id as the key: a repeated upload gets the
// held row's id with `created` false, and the stored values stay as first received.
StoredRow SqliteStorage::storeBooking(const BookingReport& b) {
    return _writes->run<StoredRow>([&](SqliteConnection& connection) {
        {
            Use insert(connection.statement(INSERT_BOOKING));
            insert.bind(b.uid).bind(b.deviceId).bind(b.localId).bind(b.event).bind(b.moneyType);
            insert.bind(b.delta).bind(b.result).bind(b.note).bind(b.time).bind(b.timeLocal);
            insert.bind(b.checksum).bind(b.ver).bind(b.flags).bind(b.receivedAt);
            if (insert.step()) {
                const StoredRow row{insert.integer(0), true};
                while (insert.step()) {
                }
                return row;
            }
        }
        Use find(connection.statement(FIND_BOOKING));
        find.bind(b.uid).bind(b.deviceId).bind(b.localId);
        if (!find.step()) {
            throw StorageError("sqlite: ledger row neither inserted nor found");
        }
        return StoredRow{find.integer(0), false};
    });
}

std::vector<RankEntry> SqliteStorage::queryRank(std::int64_t level, std::int64_t endedSince,
                                                int limit) {
    auto connection = _pool->borrow();
    // Declared after `connection`, so it is destroyed first and commits while the connection is
    // still borrowed. It stays open through the name lookups below, which thus see the same state
    // as the ranking. The other route leaves it empty.
    std::optional<ReadTransaction> transaction;
    std::vector<RankEntry> leaders;
    if (_rankByDay) {
        transaction.emplace(*connection);
        SqliteRankReader reader(*connection);
        leaders = selectLeaders(reader, level, endedSince, limit, _rankLimits);
    } else {
        leaders = leadersOfPeriod(*connection, level, endedSince, limit);
    }
    Statement& face = connection->statement(PLAYER_FACE);
    for (auto& entry : leaders) {
        Use use(face);
        use.bind(entry.uid);
        // A leader without a player row stays in the list with an empty name and avatar 0.
        if (use.step()) {
            entry.uname = use.text(0);
            entry.avatar = use.integer(1);
        }
    }
    return leaders;
}

void SqliteStorage::saveRecoveryCode(std::int64_t uid, const std::string& digest, std::int64_t at) {
    _writes->run<bool>([&](SqliteConnection& connection) {
        Use save(connection.statement(SAVE_RECOVERY_CODE));
        save.bind(uid).bind(digest).bind(at).step();
        return true;
    });
}

std::optional<RecoveredPlayer> SqliteStorage::recoverPlayer(const std::string& digest,
                                                            const LoginInfo& login,
                                                            std::int64_t deviceId) {
    // One write group: the code is used up only together with the move of its player.
    return _writes->run<std::optional<RecoveredPlayer>>(
        [&](SqliteConnection& connection) -> std::optional<RecoveredPlayer> {
            // The uid has to outlive the block that finishes the DELETE, since the update that
            // follows is addressed by it.
            std::int64_t uid = 0;
            {
                Use use(connection.statement(USE_RECOVERY_CODE));
                use.bind(digest);
                if (!use.step()) {
                    // No code has this digest, so nothing was deleted and no player is touched.
                    return std::nullopt;
                }
                uid = use.integer(0);
                while (use.step()) {
                }
            }
            Use move(connection.statement(MOVE_PLAYER));
            move.bind(deviceId).bind(login.deviceKey).bind(login.model).bind(login.width);
            move.bind(login.height).bind(login.ver).bind(login.at).bind(uid);
            if (!move.step()) {
                return std::nullopt;
            }
            RecoveredPlayer player;
            player.identity = {uid, deviceId};
            ProfileSnapshot& p = player.profile;
            p.gem = move.integer(0);
            p.chargeGem = move.integer(1);
            p.coin = move.integer(2);
            p.uname = move.text(3);
            p.avatar = move.integer(4);
            p.dress = move.text(5);
            p.at = move.integer(6);
            while (move.step()) {
            }
            return player;
        });
}

// Counts the period up to the scan limit, then picks the cheaper read. With a limit of 20000, a
// period of 19999 games is read whole, while 20000 or more are walked in score order until enough
// players are found. The two statements share no transaction, but a game stored in between can
// only make the choice less apt, since either read ranks correctly for any size.
std::vector<RankEntry> SqliteStorage::leadersOfPeriod(SqliteConnection& connection,
                                                      std::int64_t level, std::int64_t endedSince,
                                                      int limit) {
    BestPerPlayer best;
    std::int64_t periodRows = 0;
    {
        Use count(connection.statement(COUNT_PERIOD));
        count.bind(level).bind(endedSince).bind(std::int64_t{_periodScanLimit});
        if (count.step()) {
            periodRows = count.integer(0);
        }
    }
    if (periodRows < _periodScanLimit) {
        Use rows(connection.statement(PERIOD_ROWS));
        rows.bind(level).bind(endedSince);
        while (rows.step()) {
            best.offer(rows.integer(0), rows.integer(1), rows.integer(2));
        }
    } else {
        // In score order each player's first row is their best: stop at `limit` players.
        Use rows(connection.statement(SCORE_ROWS));
        rows.bind(level).bind(endedSince);
        while (best.players() < static_cast<std::size_t>(limit) && rows.step()) {
            best.offer(rows.integer(0), rows.integer(1), rows.integer(2));
        }
    }
    return best.leaders(limit);
}

RowCounts SqliteStorage::counts() {
    auto connection = _pool->borrow();
    // One statement holds all six counts, so they describe the same state of the file. The columns
    // follow the field order of RowCounts, which the braces below fill by position.
    Use use(connection->statement(COUNTS));
    RowCounts counts;
    if (use.step()) {
        counts = {use.integer(0), use.integer(1), use.integer(2),
                  use.integer(3), use.integer(4), use.integer(5)};
    }
    return counts;
}

}  // namespace quarzo
