// A database made by the game before schema versions were kept (fixtures/quarzo-v1: a time-limit
// and an endless game played by the bot, their ledger and log rows, the cosmetic rows) is upgraded
// in place without losing a row; a current one is left alone, and one of a later build is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "StoreFixture.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

const std::filesystem::path FIXTURE = std::filesystem::path(QUARZO_DATA_FIXTURES) / "quarzo-v1";
const char* const TABLES[] = {"t_player", "t_achieve", "t_dress", "t_booking", "t_level_try"};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every row of every table as text, each table in key order, in the columns that `columns`
// names per table; the first call fills `columns` from the file as it is then, so a later layout's
// new columns are left out of the comparison.
std::string contentsOf(SqliteConnection& con, std::map<std::string, std::string>& columns) {
    std::string text;
    for (const char* table : TABLES) {
        std::string& list = columns[table];
        if (list.empty()) {
            SqliteStatement names = con.prepare("SELECT name FROM pragma_table_info(?)");
            names.bind(1, table);
            while (names.step())
                list += (list.empty() ? "" : ", ") + names.getText(0);
        }
        SqliteStatement rows =
            con.prepare("SELECT " + list + " FROM " + std::string(table) + " ORDER BY 1");
        while (rows.step()) {
            for (int c = 0; c < rows.columnCount(); ++c)
                text += rows.getText(c) + "|";
            text += "\n";
        }
    }
    return text;
}

class SchemaVersionTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(FIXTURE, dbPath());
    }
    std::string fileContents() {
        auto con = SqliteConnection::open(dbPath());
        return contentsOf(*con, columns);
    }
    std::string contents() { return contentsOf(con(), columns); }
    std::int64_t fileVersion() {
        auto con = SqliteConnection::open(dbPath());
        return con->queryInt64("PRAGMA user_version");
    }
    static int latest() { return latestSchemaVersion(DBController::schemaSteps()); }

    std::map<std::string, std::string> columns;
};

TEST_F(SchemaVersionTest, TodaysDatabaseIsStampedInPlaceAndKeepsEveryRow) {
    ASSERT_EQ(fileVersion(), 0) << "the fixture predates schema versions";
    const std::string before = fileContents();
    open();
    EXPECT_EQ(con().queryInt64("PRAGMA user_version"), latest());
    EXPECT_EQ(contents(), before);
    // What the fixture's game left, read back by the stores.
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 292);
    EXPECT_EQ(DataPlayer::getInstance().getBestTimeMode(), 47);
    EXPECT_EQ(DataPlayer::getInstance().getBestArcade(), 125);
    EXPECT_EQ(count("t_player"), 12);
    EXPECT_EQ(count("t_booking"), 2);
    EXPECT_EQ(count("t_booking WHERE delta = 52 AND result = 152"), 1);
    EXPECT_EQ(count("t_booking WHERE delta = 140 AND result = 292"), 1);
    EXPECT_EQ(count("t_level_try"), 2);
    EXPECT_EQ(count("t_level_try WHERE level = 9902 AND score = 47 AND upload = 1"), 1);
    EXPECT_EQ(count("t_level_try WHERE level = 9901 AND score = 125 AND upload = 1"), 1);
    EXPECT_EQ(count("t_dress"), 6);
    EXPECT_TRUE(DataDress::getInstance().HasBall(1));
    // The ledger goes on from its last row.
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(10, BookingEventType::SHOP_REWARDED_AD, ""));
    EXPECT_EQ(con().queryInt64("SELECT max(id) FROM t_booking"), 3);
}

TEST_F(SchemaVersionTest, OpeningACurrentDatabaseRunsNoStep) {
    open();
    close();
    const std::string before = fileContents();
    open(false);
    EXPECT_EQ(migrateSchema(con(), DBController::schemaSteps()), 0);
    initStores();
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(con().queryInt64("PRAGMA user_version"), latest());
}

TEST_F(SchemaVersionTest, ADatabaseOfALaterBuildIsRefusedAndLeftAsFound) {
    {
        auto con = SqliteConnection::open(dbPath());
        // A later build may also have left WAL; nothing here may turn it back on.
        con->exec("PRAGMA journal_mode=DELETE; PRAGMA user_version = " +
                  std::to_string(latest() + 1));
    }
    const std::string bytes = fileBytes(dbPath());
    open(false);
    EXPECT_NE(DBController::openError().find("schema version " + std::to_string(latest() + 1) +
                                             ", newer than this build knows"),
              std::string::npos)
        << DBController::openError();
    EXPECT_TRUE(engine->quitRequested());
    close();
    EXPECT_EQ(fileBytes(dbPath()), bytes);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-wal"));
}

// A later layout: a table derived from the old rows, and a step that fails half-way.
std::vector<SchemaStep> stepsWithBackFill(bool failing) {
    std::vector<SchemaStep> steps = DBController::schemaSteps();
    steps.push_back({2, "coin total per ledger event", [](SqliteConnection& con) {
                         con.exec(
                             "CREATE TABLE t_event_total (event INTEGER PRIMARY KEY, total INT);"
                             "INSERT INTO t_event_total SELECT event, sum(delta) FROM t_booking "
                             "GROUP BY event");
                     }});
    if (failing)
        steps.push_back({3, "half done", [](SqliteConnection& con) {
                             con.exec("CREATE TABLE t_half_done (x INT)");
                             throw std::runtime_error("disk full");
                         }});
    return steps;
}

TEST_F(SchemaVersionTest, LaterStepsRunOnceWithTheirBackFillAndAFailedStepIsUndone) {
    const std::string before = fileContents();
    open(false);
    EXPECT_EQ(migrateSchema(con(), stepsWithBackFill(false)), 2);
    EXPECT_EQ(migrateSchema(con(), stepsWithBackFill(false)), 0);
    EXPECT_EQ(con().queryInt64("PRAGMA user_version"), 2);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(con().queryText("SELECT group_concat(event || ':' || total) FROM t_event_total"),
              "1:140,2:52");

    EXPECT_THROW(migrateSchema(con(), stepsWithBackFill(true)), std::runtime_error);
    EXPECT_EQ(con().queryInt64("PRAGMA user_version"), 2);
    EXPECT_EQ(count("sqlite_master WHERE name = 't_half_done'"), 0);
    EXPECT_FALSE(con().inTransaction());
    // This build's own list ends below the file now: the next start refuses it.
    close();
    open(false);
    EXPECT_FALSE(DBController::openError().empty());
}

TEST(SchemaStepList, MustCountUpFromOneWithoutGaps) {
    const auto noop = [](SqliteConnection&) {};
    EXPECT_EQ(latestSchemaVersion({}), 0);
    EXPECT_EQ(latestSchemaVersion({{1, "a", noop}, {2, "b", noop}}), 2);
    EXPECT_THROW(latestSchemaVersion({{1, "a", noop}, {3, "c", noop}}), std::logic_error);
    EXPECT_THROW(latestSchemaVersion({{2, "b", noop}}), std::logic_error);
}

}  // namespace
}  // namespace quarzo
