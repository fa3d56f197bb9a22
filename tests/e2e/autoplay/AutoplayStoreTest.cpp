/*
 * Plays whole games by running the game binary as a child process, then checks what it leaves
 * behind: one JSON line of results, the SQLite store, the log and the preferences. A test calls
 * play first, which blocks until the process has ended, and only then reads the result and opens
 * the database. checkStore ties the two together by comparing the reported figures with the stored
 * rows. The fixture gives each test its own directory, so a test that plays twice sees the second
 * start work on the first one's data.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "data/DataBooking.h"
#include "data/SqliteConnection.h"
#include "game/CoinReward.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The balance of a new store before its first ledger row. No row accounts for these coins, so
// checkStore has to add them to the sum of the deltas.
constexpr int kStartingCoins = 100;

struct AutoplayRun {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* mode;
    // The most revives the run may take. checkStore accepts fewer; the parameterised test insists
    // on exactly this number.
    int revives;
    bool doubleReward;
    unsigned seed;
};

// One autoplay run of the game binary on a data directory of its own.
class AutoplayStoreTest : public ::testing::TestWithParam<AutoplayRun> {
  protected:
    // The process id keeps parallel test processes apart and the serial keeps tests within one
    // process apart. Clearing the directory first matters because an earlier process may have had
    // the same id.
    void SetUp() override {
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("quarzo-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir);
        // An output stream does not create directories, so play could not write settings.json
        // without this one.
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game; without `server` the settings point at a loopback port nobody serves, so
    // no request leaves the machine.
    int play(const AutoplayRun& run, const std::string& server = "") {
        if (server.empty()) {
            nlohmann::json settings = {
                {"homeUrl",
                 "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo"}};
            // The temporary stream is closed at the end of this statement, so the settings are on
            // disk before the game starts.
            std::ofstream(dir / "data" / "settings.json") << settings.dump();
        }
        std::ostringstream command;
        // Results and messages go to separate files, which leaves the JSON line alone in out.json.
        // Both files are overwritten by each run, so result and log speak of the latest one only.
        command << QUARZO_GAME_BIN << " --headless --data-dir " << (dir / "data").string()
                << " --autoplay " << run.mode << " --seed " << run.seed << " --revives "
                << run.revives << (run.doubleReward ? " --double" : "")
                << (server.empty() ? "" : " --server " + server) << " > "
                << (dir / "out.json").string() << " 2> " << (dir / "err.log").string();
        const int status = std::system(command.str().c_str());
        // std::system returns a wait status rather than an exit code. One that is not a normal
        // exit, including a failed launch, becomes -1 and so cannot pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json result() {
        std::ifstream in(dir / "out.json");
        std::string line;
        std::getline(in, line);
        // With exceptions off, an empty or malformed line gives a discarded value that is not an
        // object. The caller's is_object check then fails with the log printed, instead of a parse
        // error ending the test.
        return nlohmann::json::parse(line, nullptr, false);
    }
    std::string log() {
        std::ifstream in(dir / "err.log");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    // The store of a finished game holds together: the ledger pays floor(score x 1.123) under
    // the mode's event (and once more for a taken double reward), the balance is the start
    // plus every delta, the best is at least the score, and one finished log row has the
    // game's statistics.
    void checkStore(const AutoplayRun& run, const nlohmann::json& r, bool uploaded = false) {
        // Any mode other than "time" is checked as an endless game.
        const bool time = std::string(run.mode) == "time";
        const int score = r.at("score");
        const int coins = r.at("coins");
        EXPECT_EQ(r.at("mode"), run.mode);
        EXPECT_EQ(coins, coinRewardForScore(score));
        EXPECT_LE(r.at("revives").get<int>(), run.revives);
        // Integer division rounds down: 7 goals from 9 shots is 700 / 9 = 77. A game without shots
        // must report 0.
        EXPECT_EQ(r.at("percent").get<int>(),
                  r.at("shots").get<int>() > 0
                      ? r.at("goals").get<int>() * 100 / r.at("shots").get<int>()
                      : 0);

        auto db = SqliteConnection::open((dir / "data" / "quarzo").string());
        const int modeEvent = time ? 2 : 1;
        EXPECT_EQ(
            db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE event = " +
                           std::to_string(modeEvent) + " AND delta = " + std::to_string(coins)),
            1);
        // A double reward that was asked for is expected only for 1 to 999 coins. With 0 or 1000
        // coins there must be no event 32 row, even when the run passed --double.
        const bool doubled = run.doubleReward && coins >= 1 && coins <= 999;
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE event = 32 AND delta = " +
                                 std::to_string(coins)),
                  doubled ? 1 : 0);
        // SUM over no rows is NULL in SQL; COALESCE turns that into 0.
        const long long deltas = db->queryInt64("SELECT COALESCE(SUM(delta), 0) FROM t_booking");
        const long long balance = r.at("balance");
        EXPECT_EQ(balance, kStartingCoins + deltas);
        // The line above ties the balance to the ledger, this one to the game's reward. For 50
        // coins doubled both must give 100 + 50 + 50 = 200, so a stray row that changes the sum
        // fails here even if the balance includes it.
        EXPECT_EQ(balance, kStartingCoins + coins * (doubled ? 2 : 1));
        EXPECT_EQ(db->queryInt64("SELECT val FROM t_player WHERE name = 'coin'"), balance);
        // Every ledger row carries the checksum of its own figures.
        SqliteStatement rows =
            db->prepare("SELECT event, type, delta, result, checksum FROM t_booking");
        // The checksum is recomputed from the four figures as stored, so a row whose figures and
        // checksum were not written together shows up.
        while (rows.step())
            EXPECT_EQ(rows.getText(4),
                      DataBooking::checksum(static_cast<BookingEventType>(rows.getInt64(0)),
                                            static_cast<MoneyType>(rows.getInt64(1)),
                                            rows.getInt64(2), rows.getInt64(3)));

        const char* bestKey = time ? "best_time" : "best_arcade";
        EXPECT_EQ(
            db->queryInt64(std::string("SELECT val FROM t_player WHERE name = '") + bestKey + "'"),
            r.at("best").get<long long>());
        EXPECT_GE(r.at("best").get<int>(), score);

        // A log row is deleted once the server has confirmed it, so after an upload the table must
        // be empty and there is no row left for the checks below.
        if (uploaded) {
            EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_level_try"), 0);
            return;
        }
        // Exactly one row also makes the later query for remain, which has no WHERE clause,
        // unambiguous.
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_level_try"), 1);
        std::ostringstream where;
        where << "level = " << (time ? 9902 : 9901) << " AND pass = 1 AND score = " << score
              << " AND coin = " << coins << " AND shoot = " << r.at("shots").get<int>()
              << " AND goal = " << r.at("goals").get<int>()
              << " AND revive_num = " << r.at("revives").get<int>()
              << " AND revive_ad = " << r.at("revives").get<int>() << " AND inter_ad > 0";
        // All conditions sit in one query because they must hold for the same row. The clause is
        // printed on failure, since a count of 0 does not say which figure differed.
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_level_try WHERE " + where.str()), 1)
            << where.str();
        if (!time) {
            EXPECT_EQ(db->queryInt64("SELECT remain FROM t_level_try"), 0)
                << "an endless game is given up with no balls left";
        }
    }

    fs::path dir;
};

// The exit code and the JSON are asserted before the store is looked at, because checkStore reads
// its expected values from that JSON.
TEST_P(AutoplayStoreTest, AWholeGameLeavesAConsistentStore) {
    const AutoplayRun run = GetParam();
    ASSERT_EQ(play(run), 0) << log();
    const nlohmann::json r = result();
    ASSERT_TRUE(r.is_object()) << log();
    checkStore(run, r);
    if (run.revives > 0) {
        EXPECT_EQ(r.at("revives").get<int>(), run.revives) << "the simulated network always fills";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, AutoplayStoreTest,
                         ::testing::Values(AutoplayRun{"Time", "time", 0, false, 1},
                                           AutoplayRun{"TimeRevivesDouble", "time", 2, true, 2},
                                           AutoplayRun{"Endless", "endless", 0, false, 3},
                                           AutoplayRun{"EndlessReviveDouble", "endless", 1, true,
                                                       4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ghost finger teaches the swipe until the first clean shot, which the preference file keeps:
// a second start of the game on the same data directory no longer shows it.
TEST_F(AutoplayStoreTest, TheFirstCleanShotEndsTheSwipeLessonAlsoForTheNextStart) {
    const fs::path data = dir / "data";
    // Counts how often a text occurs in the game's log. A count still at 1 after the second start
    // also relies on the log being carried on: a file begun anew would give 0.
    const auto count = [&](const std::string& line) {
        std::ifstream in(data / "quarzo.log");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    // A missing or malformed preference file, or one without the key, reads as 0, the same as a
    // lesson not yet learned.
    const auto learned = [&] {
        std::ifstream in(data / "preferences.json");
        const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() ? prefs.value("Swipe_Learned", 0) : 0;
    };
    const std::string shows = "GhostFinger.update: shows the swipe";
    const std::string ends = "SwipeLesson.markLearned";
    // This test is not parameterised, so GetParam has no value here and the run is spelled out.
    const AutoplayRun run{"Lesson", "time", 0, false, 1};
    ASSERT_EQ(play(run), 0) << log();
    // The rest depends on this seed's game having a clean shot; without one the lesson would not
    // end.
    ASSERT_GT(result().at("clean").get<int>(), 0);
    EXPECT_EQ(count(shows), 1) << "a first game shows the finger";
    EXPECT_EQ(count(ends), 1);
    EXPECT_EQ(learned(), 1);
    ASSERT_EQ(play(run), 0) << log();
    EXPECT_EQ(count(shows), 1) << "the second start shows it no more";
    EXPECT_EQ(count(ends), 1);
    EXPECT_EQ(learned(), 1);
}

#ifdef QUARZO_SERVER_BIN
TEST_F(AutoplayStoreTest, WithAServerTheRunEndsOnceBothUploadQueuesAreEmpty) {
    // A local of the test body, so it is gone before TearDown deletes the directory that holds its
    // database and log.
    e2e::ServerProcess server(QUARZO_SERVER_BIN, (dir / "server.db").string(),
                              (dir / "server.log").string(), testing_http::unusedPort());
    ASSERT_TRUE(server.start());
    const AutoplayRun run{"Server", "time", 1, true, 5};
    ASSERT_EQ(play(run, server.baseUrl()), 0) << log();
    const nlohmann::json r = result();
    ASSERT_TRUE(r.is_object()) << log();
    checkStore(run, r, true);
    auto db = SqliteConnection::open((dir / "data" / "quarzo").string());
    EXPECT_GT(db->queryInt64("SELECT val FROM t_player WHERE name = 'uid'"), 0);
    EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE server_id = 0"), 0)
        << "every ledger row was confirmed by the server";
}
#endif

}  // namespace
}  // namespace quarzo
