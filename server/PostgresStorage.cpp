/*
 * Keeps players, games, bookings and recovery codes in PostgreSQL and works out rankings from the
 * stored games. The constructor migrates the schema, then sets up a pool whose connections prepare
 * the statement table as they open. Operations go through run(), which borrows a connection, hands
 * it to a lambda and turns failures into StorageError. Statements commit one by one, so an
 * operation made of several is not atomic. A ranking is read either by day, with selectLeaders
 * driving PostgresRankReader, or over the whole period by leadersOfPeriod; both gather rows in a
 * BestPerPlayer.
 */
#include "PostgresStorage.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

#include <pqxx/pqxx>

#include "PostgresSchema.h"
#include "RankSelection.h"

namespace quarzo {
namespace {

struct PreparedStatement {
    const char* name;
    const char* sql;
};

// Arguments are matched to $1, $2 and so on by position, and results are read by column index, so
// changing a column list here means changing the method that uses it. insert_player uses $7 three
// times: creation, last login and luckyshot_time all start at the login's time. An insert with ON
// CONFLICT DO NOTHING returns no row for a duplicate, which is how the store methods recognise
// one.
constexpr PreparedStatement STATEMENTS[] = {
    {"insert_player",
     "INSERT INTO players (device_id, device_key, model, width, height, ver, created_at, "
     "last_login_at, luckyshot_time) VALUES ($1, $2, $3, $4, $5, $6, $7, $7, $7) RETURNING uid"},
    {"delete_player", "DELETE FROM players WHERE uid = $1"},
    {"find_player",
     "SELECT uid, device_id, device_key, created_at, luckyshot_time, luckyshot_fail_days "
     "FROM players WHERE uid = $1"},
    {"record_login",
     "UPDATE players SET model = $2, width = $3, height = $4, ver = $5, last_login_at = $6 "
     "WHERE uid = $1"},
    {"save_snapshot",
     "UPDATE players SET gem = $2, charge_gem = $3, coin = $4, uname = $5, avatar = $6, "
     "dress = $7, snapshot_at = $8 WHERE uid = $1"},
    {"insert_game",
     "INSERT INTO games (uid, level, pass, score, boosters, inter_ad, shoot, goal, remain, "
     "revive_num, revive_ad, revive_gem, revive_cant, start_time_local, end_time_local, "
     "start_time, end_time, ver, flags, received_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
     "$9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20) "
     "ON CONFLICT DO NOTHING RETURNING id"},
    {"find_game",
     "SELECT id FROM games WHERE uid = $1 AND level = $2 AND start_time = $3 AND end_time = $4 "
     "AND start_time_local = $5 AND end_time_local = $6"},
    {"insert_booking",
     "INSERT INTO bookings (uid, device_id, local_id, event, type, delta, result, note, time, "
     "time_local, checksum, ver, flags, received_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
     "$9, $10, $11, $12, $13, $14) ON CONFLICT DO NOTHING RETURNING id"},
    {"find_booking", "SELECT id FROM bookings WHERE uid = $1 AND device_id = $2 AND local_id = $3"},
    {"count_period",
     "SELECT count(*) FROM (SELECT 1 FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME
     " AND end_time >= $2 LIMIT $3) AS period"},
    {"period_rows",
     "SELECT uid, score, end_time FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME
     " AND end_time >= $2"},
    {"score_rows", "SELECT uid, score, end_time FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME
                   " AND end_time >= $2 ORDER BY score DESC, end_time, uid LIMIT $3"},
    {"end_range",
     "SELECT min(end_time), max(end_time) FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME},
    {"ended_rows", "SELECT uid, score, end_time FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME
                   " AND end_time >= $2 AND end_time < $3 LIMIT $4"},
    {"day_rows",
     "SELECT uid, score, end_time FROM games WHERE level = $1 AND " QUARZO_RANKED_GAME
     " AND end_time / 86400 = $2 AND end_time >= $3 ORDER BY score DESC, end_time, uid LIMIT $4"},
    {"day_tops",
     "SELECT d.day, t.uid, t.score, t.end_time FROM generate_series($2::bigint, $3::bigint) AS "
     "d(day) CROSS JOIN LATERAL (SELECT uid, score, end_time FROM games WHERE level = $1 "
     "AND " QUARZO_RANKED_GAME " AND end_time / 86400 = d.day ORDER BY score DESC, end_time, uid "
     "LIMIT $4) AS t"},
    {"player_faces", "SELECT uid, uname, avatar FROM players WHERE uid = ANY($1::bigint[])"},
    {"save_recovery_code",
     "INSERT INTO recovery_codes (uid, code_digest, issued_at) VALUES ($1, $2, $3) "
     "ON CONFLICT (uid) DO UPDATE SET code_digest = excluded.code_digest, "
     "issued_at = excluded.issued_at"},
    // One statement: the code is used up only together with the move of its player.
    {"recover_player",
     "WITH used AS (DELETE FROM recovery_codes WHERE code_digest = $1 RETURNING uid) "
     "UPDATE players AS p SET device_id = $2, device_key = $3, model = $4, width = $5, "
     "height = $6, ver = $7, last_login_at = $8 FROM used WHERE p.uid = used.uid "
     "RETURNING p.uid, p.gem, p.charge_gem, p.coin, p.uname, p.avatar, p.dress, p.snapshot_at"},
    {"counts",
     "SELECT (SELECT count(*) FROM players), (SELECT count(*) FROM games), "
     "(SELECT count(*) FROM games WHERE flags <> 0), (SELECT count(*) FROM bookings), "
     "(SELECT count(*) FROM bookings WHERE flags <> 0), "
     "(SELECT count(*) FROM players WHERE snapshot_at > 0)"},
};

// Writes the uids as a PostgreSQL array literal, so one parameter carries a list of any length:
// uids 7 and 12 give {7,12}, no entries give {}. A text longer than the opening brace means a uid
// is already there and a comma is due.
std::string bigintArray(const std::vector<RankEntry>& entries) {
    std::string text = "{";
    for (const auto& entry : entries) {
        if (text.size() > 1) {
            text += ',';
        }
        text += std::to_string(entry.uid);
    }
    return text + "}";
}

// Stopping early is right just for rows in score order, where a later row cannot beat one already
// offered. Players already in `best` count towards the limit too.
void offerRows(const pqxx::result& rows, int limit, BestPerPlayer& best) {
    for (const auto& row : rows) {
        if (best.players() >= static_cast<std::size_t>(limit)) {
            break;
        }
        best.offer(row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>());
    }
}

// In score order each player's first row is their best. Reads a growing prefix until it names
// `limit` players or holds every row; `read(count)` gives the first `count` rows.
template <class Read>
void walkInScoreOrder(int limit, BestPerPlayer& best, Read&& read) {
    // Each round reads again from the first row, so it must start from what the caller passed in,
    // not from the previous round's rows.
    const BestPerPlayer before = best;
    // With a limit of 100 the rounds read 200, 1600, then 12800 rows. If the first 200 name 40
    // players, the second round follows; the growth keeps the number of rounds small when a few
    // players hold most top rows.
    for (std::int64_t batch = 2 * static_cast<std::int64_t>(limit);; batch *= 8) {
        best = before;
        const pqxx::result rows = read(batch);
        offerRows(rows, limit, best);
        // Fewer rows than asked for means the query has no more, so a larger batch could not name
        // further players.
        if (best.players() >= static_cast<std::size_t>(limit) ||
            static_cast<std::int64_t>(rows.size()) < batch) {
            return;
        }
    }
}

// The reads of `selectLeaders` in one statement-at-a-time session.
class PostgresRankReader : public RankReader {
  public:
    explicit PostgresRankReader(pqxx::nontransaction& work) : _work(work) {}

    std::optional<EndRange> endRange(std::int64_t level) override {
        const pqxx::row row = _work.exec_prepared1("end_range", level);
        // min and max over no rows still give one row, of nulls, so exec_prepared1 gets the single
        // row it demands and a null means the level has no ranked game.
        if (row[0].is_null() || row[1].is_null()) {
            return std::nullopt;
        }
        return EndRange{row[0].as<std::int64_t>(), row[1].as<std::int64_t>()};
    }
    // Takes games ending from `from` up to but not including `to`. The rows come unordered, so all
    // of them must be offered.
    bool readEnded(std::int64_t level, std::int64_t from, std::int64_t to, std::int64_t cap,
                   BestPerPlayer& best) override {
        const pqxx::result rows = _work.exec_prepared("ended_rows", level, from, to, cap);
        // The statement stops at `cap` rows, so a full result may be cut short. With a cap of
        // 1000, 999 rows are known to be complete but 1000 are refused, even if there were no
        // more. `best` is still untouched then, and the caller can read the range another way.
        if (static_cast<std::int64_t>(rows.size()) >= cap) {
            return false;
        }
        for (const auto& row : rows) {
            best.offer(row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                       row[2].as<std::int64_t>());
        }
        return true;
    }
    // The day number is end_time / 86400, so day 2 covers seconds 172800 to 259199. `from` cuts
    // off the start of a day that is only partly in the period.
    void walkDay(std::int64_t level, std::int64_t day, std::int64_t from, int limit,
                 BestPerPlayer& best) override {
        walkInScoreOrder(limit, best, [&](std::int64_t count) {
            return _work.exec_prepared("day_rows", level, day, from, count);
        });
    }
    // Every day's first rows in one statement; a day whose rows name too few players (one
    // player's many games) is walked again on its own.
    void walkWholeDays(std::int64_t level, std::int64_t firstDay, std::int64_t lastDay, int limit,
                       BestPerPlayer& best) override {
        // A quarter more rows than players wanted, plus one, leaves room for players with several
        // games: a limit of 100 reads 126 rows a day, a limit of 3 reads 4.
        const std::int64_t batch = limit + limit / 4 + 1;
        const pqxx::result rows = _work.exec_prepared("day_tops", level, firstDay, lastDay, batch);
        // The rows of each day in score order (the statement orders each day's, not the whole).
        std::map<std::int64_t, std::vector<RankEntry>> days;
        for (const auto& row : rows) {
            RankEntry entry;
            entry.uid = row[1].as<std::int64_t>();
            entry.score = row[2].as<std::int64_t>();
            entry.time = row[3].as<std::int64_t>();
            days[row[0].as<std::int64_t>()].push_back(std::move(entry));
        }
        for (auto& [day, entries] : days) {
            // Swapping a and b for the score alone puts higher scores first, while earlier ends
            // and then lower uids win ties, as in the statement. Games of 50 ending at 100, 50 at
            // 90 and 60 at 200 come out as 60, 50 at 90, 50 at 100. The early stop below depends
            // on this order.
            std::sort(entries.begin(), entries.end(), [](const RankEntry& a, const RankEntry& b) {
                return std::tie(b.score, a.time, a.uid) < std::tie(a.score, b.time, b.uid);
            });
            // Each day is counted on its own: counting players of other days towards the limit
            // would end this day too soon.
            BestPerPlayer ofDay;
            for (const auto& entry : entries) {
                if (ofDay.players() >= static_cast<std::size_t>(limit)) {
                    break;
                }
                ofDay.offer(entry.uid, entry.score, entry.time);
            }
            // Only a full batch can hide further rows. At a limit of 100, 126 rows naming 60
            // players lead to another walk, while 80 rows naming 60 players are the whole day.
            if (static_cast<std::int64_t>(entries.size()) == batch &&
                ofDay.players() < static_cast<std::size_t>(limit)) {
                // The walk starts again at the day's first row, so it begins with an empty
                // collection. Its `from` is the day's first second, which cuts nothing off.
                ofDay = BestPerPlayer();
                walkDay(level, day, day * RANK_DAY_SECONDS, limit, ofDay);
            }
            best.merge(ofDay);
        }
    }
    void walkPeriod(std::int64_t level, std::int64_t from, int limit,
                    BestPerPlayer& best) override {
        // Covers the period without splitting it into days, so a player's games on different days
        // compete in one score order.
        walkInScoreOrder(limit, best, [&](std::int64_t count) {
            return _work.exec_prepared("score_rows", level, from, count);
        });
    }

  private:
    // Borrowed from run(), so a reader must not outlive the operation that made it.
    pqxx::nontransaction& _work;
};

}  // namespace

// One database session with its statements prepared. PostgreSQL keeps prepared statements per
// session, so each new connection has to prepare them before an operation can call them by name.
class PostgresConnection {
  public:
    explicit PostgresConnection(const std::string& url) : _connection(url) {
        for (const auto& statement : STATEMENTS) {
            _connection.prepare(statement.name, statement.sql);
        }
    }
    pqxx::connection& get() { return _connection; }

  private:
    pqxx::connection _connection;
};

PostgresStorage::PostgresStorage(const std::string& url, const StorageOptions& options)
    : _periodScanLimit(options.periodScanLimit),
      _rankByDay(options.rankByDay),
      // Rows cross the wire here, so the partial first day is walked sooner than on SQLite.
      _rankLimits{options.rankEdgeReadRows > 0 ? options.rankEdgeReadRows : 1000} {
    // Captures the url by value, so the function does not depend on the constructor's argument
    // staying alive.
    auto open = [url] {
        try {
            return std::make_unique<PostgresConnection>(url);
        } catch (const std::exception& error) {
            // The connection text may hold a password: name the failure, not the location.
            throw StorageError(std::string("postgresql: cannot connect: ") + error.what());
        }
    };
    // Tables come first: a fresh database has none for the statements to refer to.
    migratePostgresSchema(url, postgresSchemaSteps());
    // A connection count below 1 is raised to 1, since every operation has to borrow one.
    _pool = std::make_unique<ConnectionPool<PostgresConnection>>(
        options.connections < 1 ? 1 : options.connections, open);
}

PostgresStorage::~PostgresStorage() = default;

// The return type is deduced from the operation, so this definition must stay above the methods
// that call it. Failures are passed on, not retried: a caller cannot tell from a lost connection
// whether its last statement took effect.
template <class Operation>
auto PostgresStorage::run(Operation&& operation) {
    auto lease = _pool->borrow();
    try {
        // A nontransaction opens no transaction block, so each statement takes effect at once and
        // a later exception undoes nothing. It lives inside the try block and is therefore gone
        // before a handler touches the lease.
        pqxx::nontransaction work(lease->get());
        return operation(work);
    } catch (const pqxx::broken_connection& error) {
        // A broken connection is dropped instead of being lent to the next operation.
        lease.discard();
        throw StorageError(std::string("postgresql: connection lost: ") + error.what());
    } catch (const StorageError&) {
        // Rethrown as it is: the general handler below would catch it too and put a second prefix
        // before its message.
        throw;
    } catch (const std::exception& error) {
        throw StorageError(std::string("postgresql: ") + error.what());
    }
}

PlayerIdentity PostgresStorage::createPlayer(const LoginInfo& login, std::int64_t deviceId) {
    return run([&](pqxx::nontransaction& work) {
        const auto uid =
            work.exec_prepared1("insert_player", deviceId, login.deviceKey, login.model,
                                login.width, login.height, login.ver, login.at)[0]
                .as<std::int64_t>();
        // The game reads uids as 32-bit signed integers.
        if (uid > INT32_MAX) {
            // The insert has already taken effect, so throwing alone would leave the row behind.
            // Uid 2147483647 is still handed out; 2147483648 is deleted again.
            work.exec_prepared0("delete_player", uid);
            throw StorageError("no uid left within 32 bits");
        }
        return PlayerIdentity{uid, deviceId};
    });
}

std::optional<PlayerRecord> PostgresStorage::findPlayer(std::int64_t uid) {
    // The lambda names its return type because nullopt and the record would otherwise deduce two
    // different ones.
    return run([&](pqxx::nontransaction& work) -> std::optional<PlayerRecord> {
        const pqxx::result rows = work.exec_prepared("find_player", uid);
        if (rows.empty()) {
            return std::nullopt;
        }
        const auto row = rows[0];
        PlayerRecord record;
        record.identity = {row[0].as<std::int64_t>(), row[1].as<std::int64_t>()};
        record.deviceKey = row[2].as<std::string>();
        record.createdAt = row[3].as<std::int64_t>();
        record.luckyShotTime = row[4].as<std::int64_t>();
        record.luckyShotFailDays = row[5].as<std::int64_t>();
        return record;
    });
}

// An unknown uid matches no row and passes without an error.
void PostgresStorage::recordLogin(std::int64_t uid, const LoginInfo& login) {
    run([&](pqxx::nontransaction& work) {
        work.exec_prepared("record_login", uid, login.model, login.width, login.height, login.ver,
                           login.at);
        return 0;
    });
}

bool PostgresStorage::saveSnapshot(std::int64_t uid, const ProfileSnapshot& s) {
    return run([&](pqxx::nontransaction& work) {
        const pqxx::result r = work.exec_prepared("save_snapshot", uid, s.gem, s.chargeGem, s.coin,
                                                  s.uname, s.avatar, s.dress, s.at);
        // PostgreSQL counts the rows matched, even when the new values equal the old, so false
        // means that there is no such player.
        return r.affected_rows() > 0;
    });
}

// Inserts first and looks up only after a conflict, so two copies of a report arriving together
// cannot both be stored: one inserts, the other gets the stored id with false. The stored row
// stays as it was, even if the repeat carries other values.
StoredRow PostgresStorage::storeGame(const GameReport& g) {
    return run([&](pqxx::nontransaction& work) {
        const pqxx::result inserted = work.exec_prepared(
            "insert_game", g.uid, g.level, g.pass, g.score, g.boosters, g.interAd, g.shoot, g.goal,
            g.remain, g.reviveNum, g.reviveAd, g.reviveGem, g.reviveCant, g.startTimeLocal,
            g.endTimeLocal, g.startTime, g.endTime, g.ver, g.flags, g.receivedAt);
        if (!inserted.empty()) {
            return StoredRow{inserted[0][0].as<std::int64_t>(), true};
        }
        // Looks for the same player, level and four times. Another score in a repeated report does
        // not prevent the match.
        const pqxx::result found = work.exec_prepared("find_game", g.uid, g.level, g.startTime,
                                                      g.endTime, g.startTimeLocal, g.endTimeLocal);
        // Reached when the insert conflicted but no row has these values; without an id there is
        // nothing to answer with.
        if (found.empty()) {
            throw StorageError("postgresql: game neither inserted nor found");
        }
        return StoredRow{found[0][0].as<std::int64_t>(), false};
    });
}

// Works as storeGame does, but a row is recognised by player, device and the device's own local
// id. Local id 7 sent twice gives the same stored id, first with true and then with false.
StoredRow PostgresStorage::storeBooking(const BookingReport& b) {
    return run([&](pqxx::nontransaction& work) {
        const pqxx::result inserted = work.exec_prepared(
            "insert_booking", b.uid, b.deviceId, b.localId, b.event, b.moneyType, b.delta, b.result,
            b.note, b.time, b.timeLocal, b.checksum, b.ver, b.flags, b.receivedAt);
        if (!inserted.empty()) {
            return StoredRow{inserted[0][0].as<std::int64_t>(), true};
        }
        const pqxx::result found = work.exec_prepared("find_booking", b.uid, b.deviceId, b.localId);
        if (found.empty()) {
            throw StorageError("postgresql: ledger row neither inserted nor found");
        }
        return StoredRow{found[0][0].as<std::int64_t>(), false};
    });
}

std::vector<RankEntry> PostgresStorage::queryRank(std::int64_t level, std::int64_t endedSince,
                                                  int limit) {
    return run([&](pqxx::nontransaction& work) {
        std::vector<RankEntry> leaders;
        if (_rankByDay) {
            PostgresRankReader reader(work);
            leaders = selectLeaders(reader, level, endedSince, limit, _rankLimits);
        } else {
            leaders = leadersOfPeriod(work, level, endedSince, limit);
        }
        // Names and avatars are fetched after the ranking is settled, for its leaders alone, so
        // the ranking reads need not carry them.
        if (!leaders.empty()) {
            for (const auto& row : work.exec_prepared("player_faces", bigintArray(leaders))) {
                const auto uid = row[0].as<std::int64_t>();
                // The faces come back in no set order, so they are matched by uid and the leaders
                // keep their places. A leader without a player row keeps the entry's initial name
                // and avatar.
                for (auto& entry : leaders) {
                    if (entry.uid == uid) {
                        entry.uname = row[1].as<std::string>();
                        entry.avatar = row[2].as<std::int64_t>();
                    }
                }
            }
        }
        return leaders;
    });
}

// The table holds one code per player: issuing another overwrites the digest and time, and the
// earlier code stops working.
void PostgresStorage::saveRecoveryCode(std::int64_t uid, const std::string& digest,
                                       std::int64_t at) {
    run([&](pqxx::nontransaction& work) {
        work.exec_prepared0("save_recovery_code", uid, digest, at);
        return 0;
    });
}

std::optional<RecoveredPlayer> PostgresStorage::recoverPlayer(const std::string& digest,
                                                              const LoginInfo& login,
                                                              std::int64_t deviceId) {
    return run([&](pqxx::nontransaction& work) -> std::optional<RecoveredPlayer> {
        const pqxx::result rows =
            work.exec_prepared("recover_player", digest, deviceId, login.deviceKey, login.model,
                               login.width, login.height, login.ver, login.at);
        // No row means no stored code has this digest. That includes a code used before, as the
        // statement deletes it when it moves the player.
        if (rows.empty()) {
            return std::nullopt;
        }
        const auto row = rows[0];
        RecoveredPlayer player;
        // The uid stays the same while the device becomes the new one. The statement leaves the
        // profile columns alone, so what it returns is the last saved snapshot.
        player.identity = {row[0].as<std::int64_t>(), deviceId};
        ProfileSnapshot& p = player.profile;
        p.gem = row[1].as<std::int64_t>();
        p.chargeGem = row[2].as<std::int64_t>();
        p.coin = row[3].as<std::int64_t>();
        p.uname = row[4].as<std::string>();
        p.avatar = row[5].as<std::int64_t>();
        p.dress = row[6].as<std::string>();
        p.at = row[7].as<std::int64_t>();
        return player;
    });
}

std::vector<RankEntry> PostgresStorage::leadersOfPeriod(pqxx::nontransaction& work,
                                                        std::int64_t level, std::int64_t endedSince,
                                                        int limit) {
    BestPerPlayer best;
    // The inner LIMIT caps the count, so a huge period costs no more to size up than one of
    // _periodScanLimit rows.
    const auto periodRows =
        work.exec_prepared1("count_period", level, endedSince, _periodScanLimit)[0]
            .as<std::int64_t>();
    // A count equal to the cap means that many or more. With a cap of 5000, 4999 rows are read
    // whole and in any order, while 5000 take the ordered path.
    if (periodRows < _periodScanLimit) {
        for (const auto& row : work.exec_prepared("period_rows", level, endedSince)) {
            best.offer(row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                       row[2].as<std::int64_t>());
        }
    } else {
        // In score order each player's first row is their best. Read a growing prefix until
        // it names `limit` players or holds every row of the period.
        for (std::int64_t batch = 8 * static_cast<std::int64_t>(limit);; batch *= 8) {
            // Each batch repeats the rows of the one before, so gathering starts afresh. With a
            // limit of 100 the batches are 800, 6400, then 51200 rows.
            best = BestPerPlayer();
            const pqxx::result rows = work.exec_prepared("score_rows", level, endedSince, batch);
            for (const auto& row : rows) {
                if (best.players() >= static_cast<std::size_t>(limit)) {
                    break;
                }
                best.offer(row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                           row[2].as<std::int64_t>());
            }
            if (best.players() >= static_cast<std::size_t>(limit) ||
                static_cast<std::int64_t>(rows.size()) < batch) {
                break;
            }
        }
    }
    // Reading the whole period may have gathered more players than wanted, so the limit is applied
    // here as well.
    return best.leaders(limit);
}

RowCounts PostgresStorage::counts() {
    return run([&](pqxx::nontransaction& work) {
        // One statement sees one state of the database, so the six counts agree with each other.
        // They are passed on by position and must stay in the order of RowCounts' fields.
        const auto row = work.exec_prepared1("counts");
        return RowCounts{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                         row[2].as<std::int64_t>(), row[3].as<std::int64_t>(),
                         row[4].as<std::int64_t>(), row[5].as<std::int64_t>()};
    });
}

}  // namespace quarzo
