// Whole games of the game binary whose link to the reference server runs through a proxy that
// delays, drops, truncates, duplicates and corrupts replies, resets connections and answers
// 5xx. The games must come out as they do with no server at all (the frame never waits on the
// network), and after one more run on a clean link the server must hold every row of the game's
// store exactly once, as it was sent.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FaultProxy.h"
#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "data/SqliteConnection.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;
using testing_faults::Fault;
using testing_faults::FaultProxy;
using testing_faults::FaultSchedule;

struct Game {
    const char* mode;
    unsigned seed;
    int revives = 0;
    bool doubleReward = false;  // a second ledger row for the game
};

// Played in order on one data directory: the first ones through the proxy, the last one
// straight to the server (the clean run that lets the upload queues drain).
const std::vector<Game> kFaultyGames = {
    {"time", 21, 0, true}, {"endless", 22, 1, true}, {"time", 24, 1, false}};
const Game kCleanGame = {"time", 23};

struct GameRun {
    fs::path dir;

    int play(const Game& game, const std::string& server, int serial) const {
        std::ostringstream command;
        command << QUARZO_GAME_BIN << " --headless --data-dir " << (dir / "data").string()
                << " --autoplay " << game.mode << " --seed " << game.seed << " --revives "
                << game.revives << (game.doubleReward ? " --double" : "")
                << (server.empty() ? "" : " --server " + server) << " > "
                << (dir / ("out-" + std::to_string(serial))).string() << " 2>> "
                << (dir / "err.log").string();
        const int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string result(int serial) const {
        std::ifstream in(dir / ("out-" + std::to_string(serial)));
        std::string line;
        std::getline(in, line);
        return line;
    }
    std::string log() const {
        std::ifstream in(dir / "err.log");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
};

fs::path freshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("quarzo-faults-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    return dir;
}

// The results of the same games on a data directory of their own with no server: settings
// point at a loopback port nobody serves, and no server is named on the command line.
const std::vector<std::string>& resultsWithoutServer() {
    static const std::vector<std::string> results = [] {
        GameRun run{freshDir("alone")};
        nlohmann::json settings = {
            {"homeUrl",
             "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo"}};
        std::ofstream(run.dir / "data" / "settings.json") << settings.dump();
        std::vector<Game> games = kFaultyGames;
        games.push_back(kCleanGame);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < games.size(); ++i) {
            EXPECT_EQ(run.play(games[i], "", static_cast<int>(i)), 0) << run.log();
            out.push_back(run.result(static_cast<int>(i)));
        }
        fs::remove_all(run.dir);
        return out;
    }();
    return results;
}

class FaultyNetworkTest : public ::testing::TestWithParam<std::uint64_t> {
  protected:
    void SetUp() override { run.dir = freshDir("seed-" + std::to_string(GetParam())); }
    void TearDown() override { fs::remove_all(run.dir); }

    GameRun run;
};

TEST_P(FaultyNetworkTest, GamesPlayOnAndEveryRowReachesTheServerOnce) {
    const std::vector<std::string>& expected = resultsWithoutServer();
    ASSERT_EQ(expected.size(), kFaultyGames.size() + 1);

    const int serverPort = testing_http::unusedPort();
    e2e::ServerProcess server(QUARZO_SERVER_BIN, (run.dir / "server.db").string(),
                              (run.dir / "server.log").string(), serverPort);
    ASSERT_TRUE(server.start());
    {
        FaultProxy proxy(serverPort, FaultSchedule{.seed = GetParam(), .faultShare = 0.5});
        for (std::size_t i = 0; i < kFaultyGames.size(); ++i) {
            ASSERT_EQ(run.play(kFaultyGames[i], proxy.baseUrl(), static_cast<int>(i)), 0)
                << run.log();
            EXPECT_EQ(run.result(static_cast<int>(i)), expected[i])
                << "game " << i << " through faults: " << proxy.summary();
        }
        std::cout << "faults of seed " << GetParam() << ": " << proxy.requests() << " requests, "
                  << proxy.summary() << "\n";
        EXPECT_GT(proxy.requests() - proxy.injected(Fault::None), 0) << "no fault was injected";
    }
    const int clean = static_cast<int>(kFaultyGames.size());
    ASSERT_EQ(run.play(kCleanGame, server.baseUrl(), clean), 0) << run.log();
    EXPECT_EQ(run.result(clean), expected.back());
    server.stop();

    auto game = SqliteConnection::open((run.dir / "data" / "quarzo").string());
    auto stored = SqliteConnection::open((run.dir / "server.db").string());

    // Every ledger row was confirmed, and the server holds each exactly once, unflagged, with
    // the figures and checksum the game wrote.
    EXPECT_EQ(game->queryInt64("SELECT COUNT(*) FROM t_booking WHERE server_id = 0"), 0)
        << run.log();
    const std::int64_t ledgerRows = game->queryInt64("SELECT COUNT(*) FROM t_booking");
    EXPECT_GT(ledgerRows, 0);
    EXPECT_EQ(stored->queryInt64("SELECT COUNT(*) FROM bookings"), ledgerRows)
        << "the server holds rows the game does not, or misses some";
    SqliteStatement rows = game->prepare(
        "SELECT uid, device, id, event, type, delta, result, checksum, server_id FROM t_booking");
    int matched = 0;
    while (rows.step()) {
        SqliteStatement same = stored->prepare(
            "SELECT COUNT(*), MIN(id) FROM bookings WHERE uid = ? AND device_id = ? AND "
            "local_id = ? AND event = ? AND type = ? AND delta = ? AND result = ? AND "
            "checksum = ? AND flags = 0");
        for (int column = 0; column < 7; ++column)
            same.bind(column + 1, rows.getInt64(column));
        same.bind(8, rows.getText(7));
        ASSERT_TRUE(same.step());
        EXPECT_EQ(same.getInt64(0), 1) << "ledger row " << rows.getInt64(2);
        EXPECT_EQ(same.getInt64(1), rows.getInt64(8))
            << "ledger row " << rows.getInt64(2) << " keeps the server's id for it";
        ++matched;
    }
    EXPECT_EQ(matched, ledgerRows);
    std::cout << "ledger rows on the server: " << matched << " of " << ledgerRows << "\n";

    // Every game was uploaded (the game deletes a log row once confirmed) and stored once.
    EXPECT_EQ(game->queryInt64("SELECT COUNT(*) FROM t_level_try"), 0) << run.log();
    EXPECT_EQ(stored->queryInt64("SELECT COUNT(*) FROM games"),
              static_cast<std::int64_t>(expected.size()));
    for (const std::string& text : expected) {
        const nlohmann::json r = nlohmann::json::parse(text);
        SqliteStatement same = stored->prepare(
            "SELECT COUNT(*) FROM games WHERE level = ? AND score = ? AND shoot = ? AND goal = ? "
            "AND revive_num = ? AND flags = 0");
        same.bind(1, std::int64_t{r.at("mode") == "time" ? 9902 : 9901})
            .bind(2, r.at("score").get<std::int64_t>())
            .bind(3, r.at("shots").get<std::int64_t>())
            .bind(4, r.at("goals").get<std::int64_t>())
            .bind(5, r.at("revives").get<std::int64_t>());
        ASSERT_TRUE(same.step());
        EXPECT_EQ(same.getInt64(0), 1) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FaultyNetworkTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace quarzo
