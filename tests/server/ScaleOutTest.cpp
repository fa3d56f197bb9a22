// Three servers on one database, as behind a load balancer: whichever instance a request lands
// on, a player is the same player, a retried upload gets the id it got the first time, and every
// instance shows the same leaderboard.
#include <memory>
#include <thread>
#include <vector>

#include "BackendTest.h"
#include "common/DateTime.h"

namespace quarzo::test {
namespace {

// Fixture with one database under INSTANCES separate servers. Each server has its own Storage,
// opened on the same location, so the instances share rows and nothing in memory. The test
// parameter names the database backend.
class ScaleOut : public ::testing::TestWithParam<std::string> {
  protected:
    static constexpr int INSTANCES = 3;

    void SetUp() override {
        std::string skipReason;
        // A null database means the backend is not available here. GTEST_SKIP returns from SetUp,
        // so the test body does not run and both vectors stay empty; TearDown still runs and copes
        // with that.
        _database = TestDatabase::create(GetParam(), skipReason);
        if (!_database) {
            GTEST_SKIP() << skipReason;
        }
        ServiceSettings service;
        service.rankCacheMilliseconds = 0;
        HttpSettings http;
        http.requestsPerSecond = 0;
        for (int i = 0; i < INSTANCES; ++i) {
            // Each opens the database as a server process would, tables and all.
            _storages.push_back(openStorage(_database->location(), smallPool()));
            servers.push_back(std::make_unique<TestServer>(*_storages.back(), service, http));
        }
    }

    // Takes things down from user to used: the servers refer to the storages, and the storages
    // have the database open. Plain member destruction would run in reverse order of declaration
    // and close the storages while the servers were still running on them.
    void TearDown() override {
        servers.clear();
        _storages.clear();
        _database.reset();
    }

    // Wraps the request number round the instances, as a round-robin balancer would: request 4
    // goes to 4 % 3 = instance 1. The number must not be negative.
    const TestServer& on(int request) const { return *servers[request % INSTANCES]; }
    RowCounts counts() { return _storages.front()->counts(); }

    std::vector<std::unique_ptr<TestServer>> servers;

  private:
    std::unique_ptr<TestDatabase> _database;
    std::vector<std::unique_ptr<Storage>> _storages;
};

TEST_P(ScaleOut, ARetryOnAnotherInstanceGetsTheSameId) {
    const auto [uid, did] = loginNewPlayer(on(0), "device-scale-out");
    // The player logs in again through another instance and is known there.
    const Reply again = on(1).get("/login", {{"uid", std::to_string(uid)},
                                             {"ver", "0.1.0"},
                                             {"did", "device-scale-out"},
                                             {"model", "m"},
                                             {"width", "720"},
                                             {"height", "1280"}});
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json["uid"], uid);
    EXPECT_EQ(again.json["did"], did);

    // Built once, outside the attempts, so that every retry carries the same end time and the same
    // local id. Calling utcTextAgo for each attempt could give a different end time, and so a
    // different game.
    const std::vector<std::pair<std::string, Params>> uploads = {
        {"/report_level", gameParams(uid, 30, utcTextAgo(40))},
        {"/report_booking", bookingParams(uid, did, 1)},
    };
    for (const auto& [path, params] : uploads) {
        std::int64_t first = 0;
        for (int attempt = 0; attempt < INSTANCES; ++attempt) {
            const Reply reply = on(attempt).get(path, params);
            ASSERT_EQ(reply.status, 200) << path << " " << reply.body;
            const auto id = reply.json["id_in_server"].get<std::int64_t>();
            if (attempt == 0) {
                first = id;
            }
            EXPECT_EQ(id, first) << path << " retried on instance " << attempt;
        }
    }
    // Equal ids alone would not show that no extra row was written, so the three sends of each
    // upload are also counted as one stored row.
    const RowCounts stored = counts();
    EXPECT_EQ(stored.games, 1);
    EXPECT_EQ(stored.bookings, 1);
}

TEST_P(ScaleOut, TheSameUploadSentToEveryInstanceAtOnceIsStoredOnce) {
    const auto [uid, did] = loginNewPlayer(on(0), "device-race");
    // One clock reading for all rounds, so no two rounds' games share an end time.
    const DateTime now = DateTime::utcNow();
    for (int round = 0; round < 20; ++round) {
        // Round 0 ends 100 seconds before now and round 19 ends 119 seconds before, so the rounds
        // give 20 different games. The booking ids 100 to 119 do the same for the ledger.
        const std::string end = (now - TimeSpan::fromSeconds(100 + round)).format();
        const std::vector<std::pair<std::string, Params>> uploads = {
            {"/report_level", gameParams(uid, 30, end)},
            {"/report_booking", bookingParams(uid, did, 100 + round)},
        };
        for (const auto& [path, params] : uploads) {
            // Each thread writes just its own element, and the ids are read after the joins, so no
            // lock is needed.
            std::vector<std::int64_t> ids(INSTANCES, 0);
            std::vector<std::thread> senders;
            for (int i = 0; i < INSTANCES; ++i) {
                // The loop variable i is copied because it changes while the threads run. The path
                // and params are structured bindings, which C++17 lambdas cannot capture by name,
                // hence the copies with initialisers.
                senders.emplace_back([&, i, path = path, params = params] {
                    const Reply reply = on(i).get(path, params);
                    ids[i] = reply.status == 200 ? reply.json.value("id_in_server", std::int64_t{0})
                                                 : -1;
                });
            }
            for (auto& sender : senders) {
                sender.join();
            }
            // A failed request leaves -1 and a reply without an id leaves 0. This check rules both
            // out for instance 0, and the two equalities then rule them out for the others.
            EXPECT_GT(ids[0], 0) << path;
            EXPECT_EQ(ids[1], ids[0]) << path << " round " << round;
            EXPECT_EQ(ids[2], ids[0]) << path << " round " << round;
        }
    }
    const RowCounts stored = counts();
    EXPECT_EQ(stored.games, 20);
    EXPECT_EQ(stored.bookings, 20);
}

TEST_P(ScaleOut, EveryInstanceShowsTheSameLeaderboard) {
    // The score 45 appears twice, so the instances must also agree on the order of a tie.
    const std::vector<std::int64_t> scores = {30, 45, 38, 60, 45, 21};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Player i logs in on one instance and uploads through the next: player 2 logs in on
        // instance 2 and reports to 3 % 3 = instance 0.
        const auto [uid, did] =
            loginNewPlayer(on(static_cast<int>(i)), "device-" + std::to_string(i));
        const Reply stored =
            on(static_cast<int>(i) + 1)
                .get("/report_level",
                     gameParams(uid, scores[i], utcTextAgo(60 + static_cast<int>(i))));
        ASSERT_EQ(stored.status, 200) << stored.body;
    }
    const Params query = {{"uid", "0"}, {"ver", "0.1.0"}, {"l", "9901"}, {"day", "1"}};
    const Reply first = on(0).get("/queryrank", query);
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(first.json["ranks"].size(), scores.size());
    EXPECT_EQ(first.json["ranks"][0]["score"], 60);
    for (int i = 1; i < INSTANCES; ++i) {
        // Comparing whole bodies covers the order of the tied players and every other field, not
        // just the scores.
        EXPECT_EQ(on(i).get("/queryrank", query).body, first.body) << "instance " << i;
    }
}

QUARZO_ON_EVERY_BACKEND(ScaleOut);

}  // namespace
}  // namespace quarzo::test
