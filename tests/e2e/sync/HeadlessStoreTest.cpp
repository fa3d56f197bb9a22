/*
 * Runs the game binary headless against a data directory and inspects the SQLite store it leaves
 * behind. One test starts the game twice on the same directory and compares text dumps of the
 * tables, so a second start that inserts or alters a row is noticed. The other plants a file that
 * is no database and checks that the game reports it and leaves its bytes alone.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptedHttpServer.h"
#include "data/SqliteConnection.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The game binary run headless for 30 frames on a data directory of its own; --verbose echoes
// every log line, since the console otherwise shows only faults.
class HeadlessStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both tests of a process use this same path one after the other, so each must start by
        // clearing it.
        dir = fs::temp_directory_path() / ("quarzo-headless-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both streams go to one file, which each run overwrites, so output() shows the latest run
    // only.
    int run(const fs::path& dataDir) {
        const std::string command =
            std::string(QUARZO_GAME_BIN) + " --headless --verbose --frames 30 --data-dir " +
            dataDir.string() +
            " --server http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) +
            "/quarzo > " + (dir / "out.log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::ifstream in(dir / "out.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every row of the player record and the cosmetics, in a stable order.
    static std::string rows(SqliteConnection& db) {
        // The dump is plain text with one line per row. The ORDER BY clauses let two dumps be
        // compared as strings.
        std::string text;
        for (const char* sql :
             {"SELECT name || '=' || val || '/' || str FROM t_player ORDER BY name",
              "SELECT type || '=' || ids FROM t_dress ORDER BY type"}) {
            SqliteStatement q = db.prepare(sql);
            while (q.step())
                text += q.getText(0) + "\n";
        }
        return text;
    }

    fs::path dir;
};

TEST_F(HeadlessStoreTest, FirstRunCreatesTheStoreAndASecondInsertsNothing) {
    // The directory is not created here, so the first run has to make it.
    const fs::path data = dir / "data";
    ASSERT_EQ(run(data), 0) << output();
    ASSERT_NE(output().find("DBControlle.FirstInit"), std::string::npos) << output();
    ASSERT_TRUE(fs::is_regular_file(data / "quarzo"));
    std::string first;
    {
        // The inner scope closes this connection before the game opens the same file again.
        auto db = SqliteConnection::open((data / "quarzo").string());
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name IN ('t_player', 't_booking', 't_level_try', 't_dress', "
                                 "'t_achieve')"),
                  5);
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_player"), 12);
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_dress"), 6);
        first = rows(*db);
    }
    ASSERT_EQ(run(data), 0) << output();
    auto db = SqliteConnection::open((data / "quarzo").string());
    // Comparing the contents catches changed values too, which the row count alone would miss.
    EXPECT_EQ(rows(*db), first);
    EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_player"), 12);
}

TEST_F(HeadlessStoreTest, DamagedDatabaseStopsStartUpAndIsLeftAsItWas) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // The bytes lack the header that every SQLite file begins with, so the file cannot be opened
    // as a database.
    const std::string garbage(8192, 'g');
    std::ofstream(data / "quarzo", std::ios::binary) << garbage;
    // The exit code is ignored on purpose: the test judges by the log and the file.
    run(data);
    EXPECT_NE(output().find("DBController cannot open the database " + (data / "quarzo").string()),
              std::string::npos)
        << output();
    std::ifstream in(data / "quarzo", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    // A write-ahead log beside the file would mean that SQLite had begun work on it.
    EXPECT_FALSE(fs::exists(data / "quarzo-wal"));
}

}  // namespace
}  // namespace quarzo
