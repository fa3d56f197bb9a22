#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "StoreFixture.h"
#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "engine/core/GameObject.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

class DBControllerTest : public StoreFixture {};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DBControllerTest, FreshInstallCreatesTheFileAndTheFiveTablesAsDeclared) {
    open();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "quarzo"));
    EXPECT_EQ(DBController::instance->getCon().path(), dbPath());
    // SQLite stores the statement in sqlite_master without IF NOT EXISTS, so the expected text
    // drops it too: "CREATE TABLE IF NOT EXISTS " is 27 characters, replaced by "CREATE TABLE ".
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"t_player",
         "CREATE TABLE t_player (name VARCHAR(128) NOT NULL UNIQUE, val INT DEFAULT 0, str "
         "VARCHAR(128) DEFAULT '')"},
        {"t_achieve",
         "CREATE TABLE t_achieve (id INTEGER PRIMARY KEY, progress INT DEFAULT 0, claim_idx INT "
         "DEFAULT 0)"},
        {"t_dress", "CREATE TABLE t_dress (type INTEGER PRIMARY KEY, ids VARCHAR(1024) NOT NULL)"},
        {"t_booking", std::string(DataBooking::CREATE_TABLE).replace(0, 27, "CREATE TABLE ")},
        {"t_level_try", std::string(DataLevelsTry::CREATE_TABLE).replace(0, 27, "CREATE TABLE ")},
    };
    for (const auto& [name, sql] : tables) {
        SqliteStatement q =
            con().prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
        q.bind(1, name);
        ASSERT_TRUE(q.step()) << name;
        EXPECT_EQ(q.getText(0), sql);
    }
    // Created in the fixed order.
    SqliteStatement order = con().prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't\\_%' ESCAPE '\\' "
        "ORDER BY rowid");
    // The escaped underscore matches literally; bare, it would stand for any character. Rowids in
    // sqlite_master grow as tables are added, so they give the creation order.
    std::vector<std::string> names;
    while (order.step())
        names.push_back(order.getText(0));
    EXPECT_EQ(names, (std::vector<std::string>{"t_player", "t_achieve", "t_dress", "t_booking",
                                               "t_level_try"}));
}

TEST_F(DBControllerTest, WalWithFullSyncKeepsEveryCommit) {
    open();
    EXPECT_EQ(con().queryText("PRAGMA journal_mode"), "wal");
    // The synchronous setting belongs to a connection, not to the file, so it has to be read
    // through the controller's own connection. In WAL mode, FULL syncs the log at each commit,
    // where NORMAL could lose the latest commits on a power cut.
    EXPECT_EQ(con().queryInt64("PRAGMA synchronous"), 2) << "FULL";
}

TEST_F(DBControllerTest, SecondControllerDestroysItsObjectAndTheFirstKeepsTheConnection) {
    open();
    DBController* first = DBController::instance;
    SqliteConnection* connection = first->dbcon.get();
    engine::GameObject& later = engine::GameObject::create("later scene");
    DBController& second = later.addComponent<DBController>();
    EXPECT_EQ(DBController::instance, first);
    // Checked before the frame runs, because that frame removes the object and `second` with it.
    EXPECT_EQ(second.dbcon, nullptr);
    runFor(1.0 / 60.0);
    EXPECT_EQ(engine::GameObject::find("later scene"), nullptr);
    EXPECT_EQ(DBController::instance, first);
    EXPECT_EQ(first->dbcon.get(), connection);
    EXPECT_TRUE(first->gameObject().survivesSceneLoads());
}

TEST_F(DBControllerTest, ColumnHelpers) {
    open();
    DBController& db = *DBController::instance;
    // Drops what start-up logged, so the exact comparison below sees only the helper's lines, one
    // for each column it reads.
    logLines.clear();
    EXPECT_TRUE(db.isColumnExists("t_dress", "ids"));
    EXPECT_EQ(logLines, (std::vector<std::string>{"t_dress column type", "t_dress column ids"}));
    // "id" is a prefix of "ids", so this holds only if whole names are compared.
    EXPECT_FALSE(db.isColumnExists("t_dress", "id"));
    EXPECT_FALSE(db.isColumnExists("t_missing", "id")) << "the pragma returns no rows";
    EXPECT_FALSE(db.isColumnExists("t_dress); DROP TABLE t_player; --", "ids"));
    // The twelve rows are still there, so the DROP TABLE inside the table name was not executed.
    EXPECT_EQ(count("t_player"), 12);

    // ALTER TABLE ADD COLUMN rewrites the stored statement, so unchanged text shows that none ran.
    const std::string before =
        con().queryText("SELECT sql FROM sqlite_master WHERE name = 't_booking'");
    db.addColumnIfNotExists("t_booking", "uid", "INT DEFAULT 0");
    EXPECT_EQ(con().queryText("SELECT sql FROM sqlite_master WHERE name = 't_booking'"), before)
        << "no ALTER TABLE for a column that exists";
    db.addColumnIfNotExists("t_booking", "extra", "INT DEFAULT 5");
    EXPECT_TRUE(db.isColumnExists("t_booking", "extra"));
    EXPECT_THROW(db.addColumnIfNotExists("t_booking", "x INT; DROP TABLE t_player", "INT"),
                 std::invalid_argument);
}

// A file that cannot be opened as a sound database stops start-up and is left as it was.
TEST_F(DBControllerTest, UnusableDatabaseStopsStartUpAndIsLeftUntouched) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << std::string(4096, 'x') << "my notes, not SQLite";
         }},
        {"damaged pages",
         [](const std::filesystem::path& file) {
             {
                 // The inner block closes this connection before the raw write below. DELETE
                 // journal mode keeps all pages in the main file, where the junk has to land.
                 auto db = SqliteConnection::open(file.string());
                 db->exec(
                     "PRAGMA journal_mode=DELETE; CREATE TABLE t(a TEXT); CREATE INDEX ta ON t(a)");
                 SqliteTransaction fill(*db);
                 for (int i = 0; i < 300; ++i)
                     db->prepare("INSERT INTO t VALUES (?)")
                         .bind(1, std::string(200, 'a' + i % 26))
                         .run();
                 fill.commit();
             }
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             // With 4096-byte pages this is offset 12388, 100 bytes into the fourth page, and 3000
             // bytes end at 15388, still inside it. The header on page one stays valid, so the
             // file still looks like SQLite and the damage shows only when its pages are read.
             f.seekp(4096 * 3 + 100);
             const std::string junk(3000, '\x7f');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"a directory in its place",
         [](const std::filesystem::path& file) {
             std::filesystem::create_directories(file / "x");
         }},
    };
    for (const Case& c : cases) {
        close();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(dir / "quarzo");
        // Stays empty for the directory case, which skips the byte comparison further down.
        const std::string before =
            std::filesystem::is_regular_file(dir / "quarzo") ? fileBytes(dir / "quarzo") : "";
        logLines.clear();
        open(false);
        EXPECT_FALSE(DBController::openError().empty()) << c.what;
        EXPECT_NE(DBController::openError().find((dir / "quarzo").string()), std::string::npos)
            << c.what << ": " << DBController::openError();
        // The controller exists even though opening failed; only its connection is null, which is
        // why connection() throws.
        EXPECT_EQ(DBController::instance->dbcon, nullptr) << c.what;
        EXPECT_TRUE(engine->quitRequested()) << c.what;
        EXPECT_THROW(DBController::connection(), std::logic_error);
        bool logged = false;
        for (const auto& line : logLines)
            logged |= line.find("DBController cannot open the database " + dbPath()) == 0;
        EXPECT_TRUE(logged) << c.what;
        if (!before.empty()) {
            // Switching to WAL would change the file's header, so equal bytes also show that the
            // file was refused before any such switch.
            EXPECT_EQ(fileBytes(dir / "quarzo"), before) << c.what;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "quarzo-wal")) << c.what;
    }
}

}  // namespace
}  // namespace quarzo
