// "/queryrank": best game per player, best first, over the asked period, at most 100 rows. Each
// case runs twice: reading the whole period, and walking games in score order.
#include "BackendTest.h"
#include "common/DateTime.h"

namespace quarzo::test {
namespace {

// The case bodies are protected members rather than TEST_P bodies, so that LeaderboardScoreWalk
// can run the same checks under other storage options.
class Leaderboard : public BackendTest {
  protected:
    // The login request carries no display name, so a snapshot follows it to set the uname and
    // avatar that the ranking rows are checked for. Failures use EXPECT because the gtest ASSERT
    // macros need a function returning void.
    std::int64_t player(const std::string& name) {
        const auto [uid, did] = loginNewPlayer(*server, "device-" + name);
        const Reply reply = server->post("/snapshot", {{"uid", std::to_string(uid)}},
                                         {{"gem", "0"},
                                          {"charge_gem", "0"},
                                          {"coin", "0"},
                                          {"uname", name},
                                          {"avatar", "3"},
                                          {"dress", "{}"}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return uid;
    }

    // Returns the game's end time text.
    std::string game(std::int64_t uid, std::int64_t score, std::int64_t secondsAgo,
                     std::int64_t level = 9901) {
        // The end time is computed once, and the text sent is the text returned, so a test can
        // compare a row's "time" with it exactly.
        const std::string end = utcTextAgo(secondsAgo);
        const Reply reply = server->get("/report_level", gameParams(uid, score, end, level));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return end;
    }

    nlohmann::json ranks(std::int64_t level, std::int64_t days) {
        const Reply reply = server->get("/queryrank", {{"uid", "0"},
                                                       {"ver", "0.1.0"},
                                                       {"l", std::to_string(level)},
                                                       {"day", std::to_string(days)}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["ranks"];
    }

    // On level 9901 the bests are bob 50, ann 40 and cid 40, which must come back in that order.
    // Ann's 20 must vanish behind her own 40, and the tie goes to the earlier end time: ann
    // finished 3600 seconds ago, cid 1800.
    void bestGameOfEachPlayerComesFirst() {
        const auto ann = player("ann");
        const auto bob = player("bob");
        const auto cid = player("cid");
        game(ann, 20, 7200);
        const std::string annBest = game(ann, 40, 3600);
        game(bob, 50, 10800);
        game(cid, 40, 1800);       // ties with ann, made later
        // If the level were ignored, this 90 would lead the board and rows[0] would not show 50.
        game(bob, 90, 600, 9902);  // another level
        const auto rows = ranks(9901, 1);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0]["uid"], bob);
        EXPECT_EQ(rows[0]["score"], 50);
        EXPECT_EQ(rows[0]["uname"], "bob");
        EXPECT_EQ(rows[0]["avatar"], 3);
        EXPECT_EQ(rows[1]["uid"], ann);
        EXPECT_EQ(rows[1]["score"], 40);
        EXPECT_EQ(rows[1]["time"], annBest);
        EXPECT_EQ(rows[2]["uid"], cid);
        for (const auto& row : rows) {
            EXPECT_TRUE(DateTime::parse(row["time"].get<std::string>()).has_value());
        }
    }

    void periodCountsBackFromNow() {
        const auto ann = player("ann");
        const auto bob = player("bob");
        // Ann's older games score higher, so each longer period must change her best: 10 within 1
        // day, 30 within 7, 60 within 15. Bob's only game is 20 days old and joins at 30 days,
        // giving 60 then 20.
        game(ann, 60, 10 * 86400);
        game(ann, 30, 3 * 86400);
        game(ann, 10, 3600);
        game(bob, 20, 20 * 86400);
        const std::pair<int, std::vector<std::int64_t>> cases[] = {
            {1, {10}}, {7, {30}}, {15, {60}}, {30, {60, 20}}};
        for (const auto& [days, scores] : cases) {
            const auto rows = ranks(9901, days);
            // The size is asserted first because the loop below indexes rows by the expected
            // scores and must not run past the end.
            ASSERT_EQ(rows.size(), scores.size()) << days << " days: " << rows.dump();
            for (std::size_t i = 0; i < scores.size(); ++i) {
                EXPECT_EQ(rows[i]["score"], scores[i]) << days << " days";
            }
        }
    }

    void holdsAtMostOneHundredRows() {
        for (int i = 0; i < 105; ++i) {
            std::string name = "p";
            name += std::to_string(i);  // not "p" + ...: g++ 12 warns falsely on it (-Wrestrict)
            // Scores run from 10 to 114 without ties, so the cut is exact: 105 players give 100
            // rows, 114 down to 15, and the five lowest, 10 to 14, fall off.
            game(player(name), 10 + i, 600 + i);
        }
        const auto rows = ranks(9901, 7);
        ASSERT_EQ(rows.size(), 100u);
        EXPECT_EQ(rows.front()["score"], 114);
        EXPECT_EQ(rows.back()["score"], 15);
    }
};

class LeaderboardScoreWalk : public Leaderboard {
  protected:
    StorageOptions storageOptions() override {
        StorageOptions options = smallPool();
        options.periodScanLimit = 1;  // any row in the period: walk in score order
        return options;
    }
};

TEST_P(Leaderboard, BestGameOfEachPlayerComesFirst) {
    bestGameOfEachPlayerComesFirst();
}
TEST_P(Leaderboard, PeriodCountsBackFromNow) {
    periodCountsBackFromNow();
}
TEST_P(Leaderboard, HoldsAtMostOneHundredRows) {
    holdsAtMostOneHundredRows();
}
// A TEST_P belongs to the fixture it names, so a derived fixture does not inherit the cases and
// each one is registered again here.
TEST_P(LeaderboardScoreWalk, BestGameOfEachPlayerComesFirst) {
    bestGameOfEachPlayerComesFirst();
}
TEST_P(LeaderboardScoreWalk, PeriodCountsBackFromNow) {
    periodCountsBackFromNow();
}
TEST_P(LeaderboardScoreWalk, HoldsAtMostOneHundredRows) {
    holdsAtMostOneHundredRows();
}

// No game is reported in this case. The is_array check is needed beside empty(), because a JSON
// null also counts as empty.
TEST_P(Leaderboard, EmptyBoardIsAnEmptyArray) {
    const auto rows = ranks(9902, 7);
    EXPECT_TRUE(rows.is_array());
    EXPECT_TRUE(rows.empty());
}

QUARZO_ON_EVERY_BACKEND(Leaderboard);
QUARZO_ON_EVERY_BACKEND(LeaderboardScoreWalk);

class CachedLeaderboard : public Leaderboard {
  protected:
    ServiceSettings serviceSettings() override {
        ServiceSettings settings;
        // Ten minutes, far longer than the test runs, so the second query cannot pass merely
        // because a cached board has expired.
        settings.rankCacheMilliseconds = 600000;
        return settings;
    }
};

TEST_P(CachedLeaderboard, NewGameOfTheLevelIsShownAtOnce) {
    const auto ann = player("ann");
    game(ann, 20, 600);
    // This query has to come before bob's game: it gives the cache a one-row board that the next
    // query must not repeat.
    ASSERT_EQ(ranks(9901, 7).size(), 1u);
    game(player("bob"), 30, 300);
    const auto rows = ranks(9901, 7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["score"], 30);
}

INSTANTIATE_TEST_SUITE_P(Backends, CachedLeaderboard, ::testing::Values("sqlite"), backendName);

}  // namespace
}  // namespace quarzo::test
