// Databases laid out by the server before schema versions were kept (checked in under fixtures/)
// are upgraded in place without losing a row; a current one is left alone, a newer one refused.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerHarness.h"
#include "SqliteConnection.h"
#include "SqliteSchema.h"
#ifdef QUARZO_WITH_POSTGRESQL
#include <pqxx/pqxx>

#include "PostgresSchema.h"
#endif

namespace quarzo::test {
namespace {

const std::filesystem::path FIXTURES = QUARZO_SERVER_FIXTURES;
// The tables that contents() compares. A table added by a later step is not listed and so does not
// disturb a before and after comparison. The names are pasted into SQL unquoted, so they must be
// plain identifiers.
const std::vector<std::string> TABLES = {"players", "games", "bookings"};
// What the fixtures hold: 2 players (both with a snapshot), 5 games (1 flagged: more goals than
// shots), 4 ledger rows (2 flagged: wrong checksum).
const RowCounts FIXTURE_COUNTS{2, 5, 1, 4, 2, 2};

// Reads the file without newline translation. A file that cannot be opened gives an empty string
// and no error.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses EXPECT for each field, so one run reports all the counts that differ.
void expectCounts(const RowCounts& got, const RowCounts& want) {
    EXPECT_EQ(got.players, want.players);
    EXPECT_EQ(got.games, want.games);
    EXPECT_EQ(got.flaggedGames, want.flaggedGames);
    EXPECT_EQ(got.bookings, want.bookings);
    EXPECT_EQ(got.flaggedBookings, want.flaggedBookings);
    EXPECT_EQ(got.snapshots, want.snapshots);
}

// What every server build reads from an upgraded database: the players by uid and device, the
// stored rows by their keys (a retry is answered with the fixture's id), the leaderboard.
void expectFixtureServed(Storage& storage) {
    expectCounts(storage.counts(), FIXTURE_COUNTS);
    const auto player = storage.findPlayer(1);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->deviceKey.size(), 64u);
    // A period that starts at second 0 takes in all the stored games, so this is the all-time
    // board of level 9901.
    const auto ranks = storage.queryRank(9901, 0, 100);
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_EQ(ranks[0].uid, 2);
    EXPECT_EQ(ranks[0].score, 45);
    // The name ends in the two UTF-8 bytes of an accented e, which shows that text beyond ASCII
    // came through the upgrade unchanged.
    EXPECT_EQ(ranks[0].uname, "u2\xc3\xa9");
    EXPECT_EQ(ranks[1].uid, 1);
    EXPECT_EQ(ranks[1].score, 38);
    // The games' index by day was built from the rows found: a period that starts on a day's
    // first second reads the day from it, the flagged game (level 9902, score 30) left out.
    const std::int64_t fixtureDay = 1798199367 / 86400 * 86400;
    struct Board {
        std::int64_t level, first, second;
    };
    for (const Board& board : {Board{9901, 45, 38}, Board{9902, 46, 39}}) {
        // The division drops the time of day: 1798199367 / 86400 is 20812 whole days, and 20812 *
        // 86400 = 1798156800, which is 42567 seconds earlier and exactly on a day's first second.
        const auto ofDay = storage.queryRank(board.level, fixtureDay, 100);
        ASSERT_EQ(ofDay.size(), 2u) << board.level;
        EXPECT_EQ(ofDay[0].uid, 2);
        EXPECT_EQ(ofDay[0].score, board.first);
        EXPECT_EQ(ofDay[1].uid, 1);
        EXPECT_EQ(ofDay[1].score, board.second);
    }

    // A ledger row that the fixture already holds, named by player, device and local id. The
    // answer must be the old row's id 4 with created false; a lookup that missed it would insert a
    // fifth row.
    BookingReport retry;
    retry.uid = 2;
    retry.deviceId = storage.findPlayer(2)->identity.deviceId;
    retry.localId = 2;
    retry.note = "x";
    const StoredRow stored = storage.storeBooking(retry);
    EXPECT_FALSE(stored.created);
    EXPECT_EQ(stored.id, 4);
    // Ids go on from where the old database stopped.
    LoginInfo login;
    login.deviceKey = "new-device";
    // The fixture's players are 1 and 2, so the next is 3. This call adds a row, so it stays last
    // here, and callers must compare contents() before they call this function.
    EXPECT_EQ(storage.createPlayer(login, 77).uid, 3);
}

// ---- SQLite ----

class SqliteFile : public ::testing::Test {
  protected:
    // Gives each test its own copy of the fixture, so a test may change the file freely. For
    // SQLite, create() makes the directory but no file, which matters because copy_file fails when
    // the target exists. It also has no skip case on that path, so the reason goes unused.
    void SetUp() override {
        std::string unused;
        _database = TestDatabase::create("sqlite", unused);
        path = _database->location();
        std::filesystem::copy_file(FIXTURES / "server-v1.sqlite", path);
    }

    // Every row of every table, as text in id order, in the columns that the first call found (so
    // a later layout's new columns stay out of the comparison).
    std::string contents() {
        sqlite3* db = nullptr;
        // Opened read-only through plain SQLite and not through openStorage, so that looking at
        // the file neither upgrades nor changes it.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::string text;
        for (const auto& table : TABLES) {
            // The list is empty on the first call and is then read from the table's own layout.
            // Later calls reuse it, so a test has to call contents() once before any step that
            // adds columns.
            std::string& list = _columns[table];
            if (list.empty()) {
                for (const auto& name :
                     column(db, "SELECT name FROM pragma_table_info('" + table + "')")) {
                    list += (list.empty() ? "" : ", ") + name;
                }
            }
            for (const auto& row :
                 column(db, "SELECT " + list + " FROM " + table + " ORDER BY 1")) {
                text += row + "\n";
            }
        }
        sqlite3_close(db);
        return text;
    }

    // The rows of a query, each as its columns' texts joined by "|".
    static std::vector<std::string> column(sqlite3* db, const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // SQLite returns a null pointer for a NULL value, and building a string from that
                // is undefined, so it becomes empty text. The pointer holds only until the next
                // step, so the text is copied into the row at once.
                const auto* value = sqlite3_column_text(statement, c);
                row += std::string(c > 0 ? "|" : "") +
                       (value != nullptr ? reinterpret_cast<const char*>(value) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    std::int64_t version() { return sqliteSchemaVersion(path); }

    std::string path;

  private:
    std::unique_ptr<TestDatabase> _database;
    // Column lists by table, filled by the first contents() call. GoogleTest builds a new fixture
    // object for each test, so no list carries over from one test to another.
    std::map<std::string, std::string> _columns;
};

TEST_F(SqliteFile, TodaysFileIsStampedInPlaceAndKeepsEveryRow) {
    ASSERT_EQ(version(), 0) << "the fixture predates schema versions";
    // Taken before the server opens the file, so it records both the old rows and the old column
    // lists.
    const std::string before = contents();
    // Two empty texts would also compare equal, so this first makes sure that the fixture's rows
    // were really read.
    ASSERT_NE(before.find("u1\xc3\xa9"), std::string::npos);
    {
        auto storage = openStorage(path, smallPool());
        // The version and the rows are read through separate connections while the storage is
        // still open, so they show what the upgrade has committed.
        EXPECT_EQ(version(), latestSchemaVersion(sqliteSchemaSteps()));
        EXPECT_EQ(contents(), before);
        expectFixtureServed(*storage);
    }
}

TEST_F(SqliteFile, OpeningACurrentFileRunsNoStep) {
    // Upgrades the copy and closes it again, which leaves a current file for the rest of the test.
    openStorage(path, smallPool()).reset();
    const std::string before = contents();
    SqliteConnection connection(path, false);
    // The migration returns the version it reached, or 0 when there was no step to run.
    EXPECT_EQ(migrateSqliteSchema(connection, path, sqliteSchemaSteps()), 0);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(version(), latestSchemaVersion(sqliteSchemaSteps()));
}

TEST_F(SqliteFile, ANewerFileIsRefusedAndLeftAsFound) {
    // Counted from the step list, so the test still means one version too new after steps are
    // added to it.
    const std::int64_t newer = latestSchemaVersion(sqliteSchemaSteps()) + 1;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A later server would also have switched the journal off WAL, say; nothing may undo it.
        ASSERT_EQ(sqlite3_exec(
                      db,
                      ("PRAGMA journal_mode=DELETE; PRAGMA user_version=" + std::to_string(newer))
                          .c_str(),
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the connection is closed, when the changes are in the main file. The raw bytes
    // also cover the file header, where SQLite records WAL mode and the user version; contents()
    // would not notice a change there.
    const std::string bytes = fileBytes(path);
    // A try block and not EXPECT_THROW, because the message has to name the version that was
    // found. FAIL() ends the test if the open succeeds.
    try {
        openStorage(path, smallPool());
        FAIL() << "a newer file was opened";
    } catch (const StorageError& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("schema version " + std::to_string(newer) + ", newer than this server knows"),
            std::string::npos)
            << error.what();
    }
    EXPECT_EQ(fileBytes(path), bytes);
    // A leftover WAL file would mean that the refused open had already switched the journal mode.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// A later layout as a list of steps: a table derived from the old rows, then a step that fails
// half-way, which must leave the database at the version before it.
// The versions such steps reach: just past this server's own list.
const std::int64_t NEXT_SQLITE = latestSchemaVersion(sqliteSchemaSteps()) + 1;

// Returns the server's own steps followed by one that builds and fills best_scores. With failing
// set, one more step follows that creates a table and then throws. The versions go up by one each
// time, as latestSchemaVersion requires.
std::vector<SqliteSchemaStep> stepsWithBackFill(bool failing) {
    std::vector<SqliteSchemaStep> steps = sqliteSchemaSteps();
    steps.push_back(
        {NEXT_SQLITE, "best unflagged score per player and level", [](SqliteConnection& c) {
             // The back-fill reads the rows that are already there, so it shows that a step can
             // work on old data and not just change the layout. Flagged games are left out, so a
             // flagged score cannot become a player's best.
             c.exec(
                 "CREATE TABLE best_scores (uid INTEGER NOT NULL, level INTEGER NOT "
                 "NULL, score INTEGER NOT NULL, PRIMARY KEY (uid, level));"
                 "INSERT INTO best_scores SELECT uid, level, max(score) FROM games "
                 "WHERE flags = 0 GROUP BY uid, level");
         }});
    if (failing) {
        steps.push_back({NEXT_SQLITE + 1, "half done", [](SqliteConnection& c) {
                             // The table is created before the throw so that there is something to
                             // undo; a step that threw at once would prove nothing about rollback.
                             c.exec("CREATE TABLE half_done (x INTEGER)");
                             throw std::runtime_error("disk full");
                         }});
    }
    return steps;
}

TEST_F(SqliteFile, LaterStepsRunOnceInOrderWithTheirBackFillAndAFailedStepIsUndone) {
    const std::string before = contents();
    {
        SqliteConnection connection(path, false);
        // The file starts at version 0, so this runs the server's own steps and then the added
        // one, and returns the last version reached.
        EXPECT_EQ(migrateSqliteSchema(connection, path, stepsWithBackFill(false)), NEXT_SQLITE);
        // A second run must find nothing to do. Running the added step again would fail, since
        // best_scores exists by now.
        EXPECT_EQ(migrateSqliteSchema(connection, path, stepsWithBackFill(false)), 0);
    }
    EXPECT_EQ(version(), NEXT_SQLITE);
    EXPECT_EQ(contents(), before);
    {
        SqliteConnection connection(path, false);
        Statement& best = connection.statement(
            "SELECT group_concat(uid || ':' || level || ':' || score, ' ') FROM "
            "(SELECT * FROM best_scores ORDER BY uid, level)");
        Use use(best);
        ASSERT_TRUE(use.step());
        // One entry for each player and level, as uid:level:score. Player 1's best unflagged score
        // on level 9902, for example, reads 1:9902:39.
        EXPECT_EQ(use.text(0), "1:9901:38 1:9902:39 2:9901:45 2:9902:46");

        // The file is already at NEXT_SQLITE, so the half-done step is the one left to run. Its
        // runtime_error has to reach the caller as a StorageError.
        EXPECT_THROW(migrateSqliteSchema(connection, path, stepsWithBackFill(true)), StorageError);
        // SQLite rolls back CREATE TABLE along with the rest of a transaction, so the failed
        // step's table must be missing from the catalogue.
        Statement& half =
            connection.statement("SELECT count(*) FROM sqlite_master WHERE name = 'half_done'");
        Use check(half);
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.integer(0), 0);
    }
    EXPECT_EQ(version(), NEXT_SQLITE);
    // This server's own list ends below what the file holds now.
    EXPECT_THROW(openStorage(path, smallPool()), StorageError);
}

TEST(ServerSchemaStepList, MustCountUpFromOneWithoutGaps) {
    const auto noop = [](SqliteConnection&) {};
    // An empty list gives 0, the same number that a database without a version reports.
    EXPECT_EQ(latestSchemaVersion(std::vector<SqliteSchemaStep>{}), 0);
    EXPECT_EQ(latestSchemaVersion(std::vector<SqliteSchemaStep>{{1, "a", noop}, {2, "b", noop}}),
              2);
    // A gap after 1 is refused here, and a list that starts at 2 is refused below.
    EXPECT_THROW(latestSchemaVersion(std::vector<SqliteSchemaStep>{{1, "a", noop}, {3, "c", noop}}),
                 StorageError);
    EXPECT_THROW(latestSchemaVersion(std::vector<SqliteSchemaStep>{{2, "b", noop}}), StorageError);
}

// ---- PostgreSQL ----

#ifdef QUARZO_WITH_POSTGRESQL
class PostgresDatabase : public ::testing::Test {
  protected:
    // The location leads to a schema made for this test alone, so the fixture script can use the
    // same table names in each test. The script runs in one transaction, and without the commit it
    // would be rolled back when work is destroyed.
    void SetUp() override {
        std::string skipReason;
        _database = TestDatabase::create("postgresql", skipReason);
        if (!_database) {
            GTEST_SKIP() << skipReason;
        }
        url = _database->location();
        pqxx::connection connection(url);
        pqxx::work work(connection);
        work.exec(fileBytes(FIXTURES / "server-v1-postgresql.sql"));
        work.commit();
    }

    // As for SQLite: the columns that the first call found, rows in key order.
    std::string contents() {
        pqxx::connection connection(url);
        pqxx::nontransaction work(connection);
        std::string text;
        for (const auto& table : TABLES) {
            std::string& list = _columns[table];
            if (list.empty()) {
                // Lets the database write the select expression: columns a and b give a || '|' ||
                // b, which yields one text for a row. The filter on current_schema() matters
                // because other schemas on the same cluster can hold tables with these names.
                list = work.exec_params1(
                               "SELECT string_agg(quote_ident(column_name), ' || ''|'' || ' ORDER "
                               "BY ordinal_position) FROM information_schema.columns WHERE "
                               "table_schema = current_schema() AND table_name = $1",
                               table)[0]
                           .as<std::string>();
            }
            // The players table is keyed by uid and the other two by id. Without a fixed order,
            // two reads of the same rows could differ.
            const std::string key = table == "players" ? "uid" : "id";
            // string_agg over no rows gives NULL, which cannot be read as a std::string, so
            // coalesce turns it into empty text.
            text += work.exec1("SELECT coalesce(string_agg(" + list + ", E'\\n' ORDER BY " + key +
                               "), '') FROM " + table)[0]
                        .as<std::string>() +
                    "\n";
        }
        return text;
    }

    std::int64_t version() {
        pqxx::connection connection(url);
        pqxx::nontransaction work(connection);
        // to_regclass gives NULL for a missing table where a plain SELECT would raise an error. A
        // database without the version table counts as version 0.
        if (work.exec1("SELECT to_regclass('schema_version') IS NULL")[0].as<bool>()) {
            return 0;
        }
        return work.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0]
            .as<std::int64_t>();
    }

    // Carries the search_path option, so each connection opened with it lands in this test's
    // schema.
    std::string url;

  private:
    std::unique_ptr<TestDatabase> _database;
    std::map<std::string, std::string> _columns;
};

TEST_F(PostgresDatabase, TodaysDatabaseIsStampedInPlaceAndKeepsEveryRow) {
    ASSERT_EQ(version(), 0);
    const std::string before = contents();
    ASSERT_NE(before.find("u1\xc3\xa9"), std::string::npos);
    {
        auto storage = openStorage(url, smallPool());
        EXPECT_EQ(version(), latestSchemaVersion(postgresSchemaSteps()));
        EXPECT_EQ(contents(), before);
        expectFixtureServed(*storage);
    }
    // Migrates by url once the storage is closed; 0 means that no step ran.
    EXPECT_EQ(migratePostgresSchema(url, postgresSchemaSteps()), 0) << "a current database";
}

TEST_F(PostgresDatabase, ANewerDatabaseIsRefusedAndLeftAsFound) {
    const std::int64_t newer = latestSchemaVersion(postgresSchemaSteps()) + 1;
    {
        pqxx::connection connection(url);
        pqxx::work work(connection);
        // The fixture has no version table, so the test makes one that claims a version past the
        // server's list.
        work.exec("CREATE TABLE schema_version (version BIGINT NOT NULL)");
        work.exec_params("INSERT INTO schema_version VALUES ($1)", newer);
        work.commit();
    }
    const std::string before = contents();
    try {
        openStorage(url, smallPool());
        FAIL() << "a newer database was opened";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this server knows"), std::string::npos)
            << error.what();
    }
    // There is no file to compare byte by byte here, so the rows and the version stand for the
    // state as found.
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(version(), newer);
}

TEST_F(PostgresDatabase, LaterStepsRunOnceWithTheirBackFillAndAFailedStepIsUndone) {
    std::vector<PostgresSchemaStep> steps = postgresSchemaSteps();
    const std::int64_t next = latestSchemaVersion(steps) + 1;
    steps.push_back({next, "best unflagged score per player and level", [](pqxx::work& work) {
                         work.exec(
                             "CREATE TABLE best_scores AS SELECT uid, level, max(score) AS score "
                             "FROM games WHERE flags = 0 GROUP BY uid, level");
                     }});
    // Reaches next from version 0 in one call. The repeat returns 0, because a second CREATE TABLE
    // best_scores would fail.
    EXPECT_EQ(migratePostgresSchema(url, steps), next);
    EXPECT_EQ(migratePostgresSchema(url, steps), 0);
    EXPECT_EQ(version(), next);
    // Added after the first migration, so it is the one step left to run. It creates a table
    // first, so the rollback has something to remove.
    steps.push_back({next + 1, "half done", [](pqxx::work& work) {
                         work.exec("CREATE TABLE half_done (x BIGINT)");
                         throw std::runtime_error("disk full");
                     }});
    EXPECT_THROW(migratePostgresSchema(url, steps), StorageError);
    EXPECT_EQ(version(), next);
    pqxx::connection connection(url);
    pqxx::nontransaction work(connection);
    EXPECT_TRUE(work.exec1("SELECT to_regclass('half_done') IS NULL")[0].as<bool>());
    EXPECT_EQ(work.exec1("SELECT string_agg(uid || ':' || level || ':' || score, ' ' ORDER BY uid, "
                         "level) FROM best_scores")[0]
                  .as<std::string>(),
              "1:9901:38 1:9902:39 2:9901:45 2:9902:46");
}
#endif

}  // namespace
}  // namespace quarzo::test
