/*
 * Checks the game's ranking autoplay end to end: the lists it prints must equal rows computed
 * straight from the server's database. The fixture starts a server process on an empty directory
 * and seeds it over HTTP, where a player must log in before its games are reported, because each
 * report carries the token kept from that login. The game then runs as a child process whose two
 * output streams land in files that the tests read back. One test compares every level and period,
 * and the other stops the server first and expects a single line of reason.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "common/DateTime.h"
#include "common/PercentEncoding.h"
#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::int64_t>>;  // [rank, uid, score] per row

// The index into this array is also the index of the level in the seeded score table, and the
// printed JSON uses the numbers as keys.
constexpr int kLevels[] = {9901, 9902};
constexpr int kPeriods[] = {1, 7, 30};
// The 64-bit type makes products such as 30 * kDay = 2592000 64-bit too, matching the Unix seconds
// they are subtracted from.
constexpr std::int64_t kDay = 86400;

// `quarzo --headless --autoplay ranking` against quarzo-server on a free loopback port.
class RankingAutoplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart. Tests within one process share the
        // path, so leftovers are removed here as well as in TearDown.
        dir = fs::temp_directory_path() / ("quarzo-ranking-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        port = testing_http::unusedPort();
        server = std::make_unique<e2e::ServerProcess>(
            QUARZO_SERVER_BIN, (dir / "server.db").string(), (dir / "server.log").string(), port);
        // A fatal failure here skips the test body, but TearDown still runs, and resetting a
        // client that was never made does no harm.
        ASSERT_TRUE(server->start()) << "quarzo-server did not start";
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_connection_timeout(5);
        client->set_read_timeout(10);
    }
    void TearDown() override {
        client.reset();
        // The server goes before the directory, which holds its database and log.
        server.reset();
        fs::remove_all(dir);
    }

    // Sends the query in the URL and posts only when form fields are given; an empty form means a
    // plain GET. A bad status is recorded without stopping the test. With no response the result
    // is a null value, and with an unparsable body a discarded one.
    nlohmann::json get(const std::string& path, const std::map<std::string, std::string>& query,
                       const httplib::Params& form = {}) {
        std::string target = "/quarzo" + path;
        char sep = '?';
        for (const auto& [key, value] : query) {
            // Starting from a char and a std::string, the sum is a string: the first pair gets
            // '?', the later ones '&', in key order because the map is sorted.
            target += sep + key + "=" + percentEncode(value);
            sep = '&';
        }
        const auto res = form.empty() ? client->Get(target) : client->Post(target, form);
        EXPECT_TRUE(res && res->status == 200) << target << ": " << (res ? res->body : "none");
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    // A player as the game makes one: a login, then its name and avatar in a snapshot.
    std::int64_t player(const std::string& device, const std::string& name, int avatar) {
        const auto login = get("/login", {{"uid", "0"},
                                          {"ver", "0.1.0"},
                                          {"did", device},
                                          {"model", "e2e"},
                                          {"width", "720"},
                                          {"height", "1280"}});
        // A reply object without the field yields uid 0, while a reply that is no object makes
        // value() throw, which ends the test at the login.
        const std::int64_t uid = login.value("uid", std::int64_t{0});
        // Each player proves its uid on its writes with the credential of its login.
        credentials[uid] = login.value("tok", std::string());
        get("/snapshot", {{"uid", std::to_string(uid)}, {"tok", credentials[uid]}},
            {{"gem", "0"},
             {"charge_gem", "0"},
             {"coin", "0"},
             {"uname", name},
             {"avatar", std::to_string(avatar)},
             {"dress", "{}"}});
        return uid;
    }
    // A plausible finished game that ended `secondsAgo` before now by the server's clock.
    void game(std::int64_t uid, int level, int score, std::int64_t secondsAgo) {
        const DateTime end = DateTime::utcNow() - TimeSpan::fromSeconds(secondsAgo);
        const std::string endText = end.format();
        // Each game lasts 60 seconds, so its start also lies in the past.
        const std::string startText = (end - TimeSpan::fromSeconds(60)).format();
        // Rounds score / 3 up, so no goal has to be worth more than 3: a score of 40 gives 13 + 1
        // = 14 goals and 18 shots, and 90 gives 30 goals and 34 shots.
        const int goals = score / 3 + (score % 3 != 0 ? 1 : 0);
        get("/report_level", {{"uid", std::to_string(uid)},
                              {"level", std::to_string(level)},
                              {"pass", "1"},
                              {"score", std::to_string(score)},
                              {"boosters", ""},
                              {"inter_ad", "1"},
                              {"shoot", std::to_string(goals + 4)},
                              {"goal", std::to_string(goals)},
                              {"remain", "0"},
                              {"revive_num", "0"},
                              {"revive_ad", "0"},
                              {"revive_gem", "0"},
                              {"revive_cant", "0"},
                              {"starttimelocal", startText},
                              {"endtimelocal", endText},
                              {"starttime", startText},
                              {"endtime", endText},
                              {"ver", "0.1.0"},
                              {"tok", credentials[uid]}});
    }

    // Tokens by uid, filled by player() and read by game(). Looking up a uid that never logged in
    // would insert an empty token.
    std::map<std::int64_t, std::string> credentials;

    // Returns the exit code, or -1 when the command did not exit normally, which matches neither
    // the 0 nor the 1 the tests expect. Each call overwrites out.json and err.log.
    int runGame(const std::string& serverUrl) {
        std::ostringstream command;
        command << QUARZO_GAME_BIN << " --headless --autoplay ranking --server " << serverUrl
                << " --data-dir " << (dir / "data").string() << " > " << (dir / "out.json").string()
                << " 2> " << (dir / "err.log").string();
        const int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& file) {
        std::ifstream in(dir / file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string logTail() {
        const std::string text = read("err.log");
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

    // The leaderboard as the server's database holds it: each player's best unflagged game of
    // the level among those that ended within the period (the earlier of equal scores), best
    // first, ranked by position.
    Rows expectedRows(int level, int days) {
        auto db = SqliteConnection::open((dir / "server.db").string());
        // The inner query numbers each player's games from best to worst and the outer one keeps
        // number 1. For level 9901 over 7 days ann has 90 and 40, so only 90 stays, and it ranks
        // second behind the 120 of the second player.
        SqliteStatement q = db->prepare(
            "SELECT uid, score FROM ("
            "  SELECT uid, score, end_time, ROW_NUMBER() OVER ("
            "    PARTITION BY uid ORDER BY score DESC, end_time ASC) AS n"
            "  FROM games WHERE level = ? AND flags = 0 AND end_time >= ?)"
            " WHERE n = 1 ORDER BY score DESC, end_time ASC, uid ASC LIMIT 100");
        q.bind(1, static_cast<std::int64_t>(level));
        // The cutoff is taken now, a little later than when the game asked. The seeded ages of
        // 0.5, 3 and 20 days lie far from the limits of 1, 7 and 30, so the delay moves no game
        // across one.
        q.bind(2, DateTime::utcNow().toUnixSeconds() - days * kDay);
        Rows rows;
        // The rank is the row count before the push plus one, so the first row gets rank 1.
        while (q.step())
            rows.push_back(
                {static_cast<std::int64_t>(rows.size()) + 1, q.getInt64(0), q.getInt64(1)});
        return rows;
    }

    fs::path dir;
    int port = 0;
    std::unique_ptr<e2e::ServerProcess> server;
    std::unique_ptr<httplib::Client> client;
};

// Seeds six players, runs the game once, then checks the order of the keys before the rows. Level
// 9901 is led by 90 over a day, 120 over a week and 150 over a month, so a list filed under the
// wrong period shows up.
TEST_F(RankingAutoplayTest, TheListsOnScreenAreTheServersForEveryLevelAndPeriod) {
    // Games half a day, 3 days and 20 days old, each age's best a different player's, so the
    // 1-, 7- and 30-day lists differ; two players never named themselves.
    const struct {
        const char* name;
        int scores[2][3];  // per level: the game of 0.5, 3 and 20 days ago (0: none)
    } players[] = {
        {"ann", {{90, 40, 0}, {60, 0, 99}}}, {"", {{30, 120, 0}, {45, 72, 0}}},
        {"cid", {{0, 60, 150}, {0, 0, 30}}}, {"dora", {{51, 0, 0}, {0, 66, 21}}},
        {"", {{0, 0, 33}, {78, 78, 78}}},    {"fay", {{12, 12, 12}, {0, 0, 0}}},
    };
    const std::int64_t ages[] = {kDay / 2, 3 * kDay, 20 * kDay};
    int device = 0;
    for (const auto& p : players) {
        ++device;
        // The running number makes each device id distinct, which matters for the two players with
        // the same empty name, and it serves as the avatar too.
        const std::int64_t uid = player("e2e-" + std::to_string(device), p.name, device);
        for (int l = 0; l < 2; ++l)
            for (int a = 0; a < 3; ++a)
                if (p.scores[l][a] > 0)
                    game(uid, kLevels[l], p.scores[l][a], ages[a]);
    }

    ASSERT_EQ(runGame(server->baseUrl()), 0) << logTail();
    const std::string line = read("out.json");
    // An ordered_json keeps the keys as printed. The plain json type would sort them as text,
    // giving "1", "30", "7" and hiding the tab order.
    const auto shown = nlohmann::ordered_json::parse(line, nullptr, false);
    ASSERT_TRUE(shown.is_object()) << line << logTail();
    // The first newline must also be the last character, so nothing follows the JSON line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";

    // The levels and periods in the order of their tabs on screen.
    std::vector<std::string> keys;
    for (const auto& [key, value] : shown.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"mode", "9901", "9902"}));
    EXPECT_EQ(shown["mode"], "ranking");
    for (int level : kLevels) {
        SCOPED_TRACE(level);
        const auto& lists = shown[std::to_string(level)];
        std::vector<std::string> periods;
        for (const auto& [key, value] : lists.items())
            periods.push_back(key);
        EXPECT_EQ(periods, (std::vector<std::string>{"1", "7", "30"}));
        std::vector<Rows> seen;
        for (int days : kPeriods) {
            SCOPED_TRACE(days);
            const Rows rows = lists[std::to_string(days)].get<Rows>();
            const Rows expected = expectedRows(level, days);
            // Without this, two empty lists would compare equal and prove nothing.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(rows, expected);
            seen.push_back(rows);
        }
        // These two checks guard the seeded data: if periods gave equal lists, the comparison
        // above could not tell them apart.
        EXPECT_NE(seen[0], seen[1]) << "the day and the week differ";
        EXPECT_NE(seen[1], seen[2]) << "the week and the month differ";
    }
}

TEST_F(RankingAutoplayTest, WithoutAServerTheRunEndsWithOneLineOfReason) {
    // The base URL still names the port of the stopped server, so the game is sent to an address
    // where that server no longer answers.
    server->stop();
    ASSERT_EQ(runGame(server->baseUrl()), 1) << logTail();
    EXPECT_EQ(read("out.json"), "") << "no half list is printed";
    std::istringstream log(read("err.log"));
    std::string line;
    std::vector<std::string> reasons;
    // Only lines that begin with the prefix count as reasons; other lines on standard error are
    // allowed.
    while (std::getline(log, line))
        if (line.rfind("ranking: ", 0) == 0)
            reasons.push_back(line);
    ASSERT_EQ(reasons.size(), 1u) << logTail();
    // The run gives up at the first list, the first level over the shortest period, and reports no
    // other.
    EXPECT_EQ(reasons[0],
              "ranking: the 9901 list over 1 days did not load: no connection after 3 retries");
}

}  // namespace
}  // namespace quarzo
