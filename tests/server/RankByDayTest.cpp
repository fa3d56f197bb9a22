// Leaderboards read day by day from the games' index by day give exactly what reading the whole
// period gives: random games of several levels and players around day boundaries, periods that
// start on a game's end, on a day's first second and either side of it, flagged games, ties.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "BackendTest.h"
#include "RankSelection.h"

namespace quarzo::test {
namespace {

constexpr std::int64_t DAY = RANK_DAY_SECONDS;
constexpr std::int64_t MIDNIGHT = 1798156800;  // 2026-12-25 00:00:00 UTC
constexpr std::int64_t LEVELS[] = {9901, 9902};

struct Game {
    std::int64_t uid, level, score, end, flags;
};

// What a leaderboard is, from the games themselves: each player's best ranked game of the level
// that ended at or after `since`.
std::vector<RankEntry> expectedLeaders(const std::vector<Game>& games, std::int64_t level,
                                       std::int64_t since, int limit) {
    BestPerPlayer best;
    for (const Game& game : games) {
        if (game.level == level && game.flags == 0 && game.end >= since) {
            best.offer(game.uid, game.score, game.end);
        }
    }
    return best.leaders(limit);
}

std::string describe(const std::vector<RankEntry>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += std::to_string(entry.uid) + ":" + std::to_string(entry.score) + "@" +
                std::to_string(entry.time) + " ";
    }
    return text;
}

class RankByDay : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::string skipReason;
        _database = TestDatabase::create(GetParam(), skipReason);
        if (!_database) {
            GTEST_SKIP() << skipReason;
        }
        byDay = openStorage(_database->location(), smallPool());
        StorageOptions walkEdges = smallPool();
        walkEdges.rankEdgeReadRows = 1;  // every partial day walked best first
        byDayWalkingEdges = openStorage(_database->location(), walkEdges);
        StorageOptions period = smallPool();
        period.rankByDay = false;
        byPeriod = openStorage(_database->location(), period);
        StorageOptions periodWalk = period;
        periodWalk.periodScanLimit = 1;
        byPeriodInScoreOrder = openStorage(_database->location(), periodWalk);
    }

    void store(const Game& game) {
        GameReport report;
        report.uid = game.uid;
        report.level = game.level;
        report.score = game.score;
        report.endTime = game.end;
        report.startTime = game.end - 60;
        report.startTimeLocal = static_cast<std::int64_t>(games.size());  // every game its own key
        report.endTimeLocal = game.end;
        report.flags = game.flags;
        report.receivedAt = game.end;
        ASSERT_TRUE(byDay->storeGame(report).created);
        games.push_back(game);
    }

    // Every way of reading agrees with the games for one board.
    void expectAgree(std::int64_t level, std::int64_t since, int limit) {
        const auto want = expectedLeaders(games, level, since, limit);
        for (Storage* storage :
             {byDay.get(), byDayWalkingEdges.get(), byPeriod.get(), byPeriodInScoreOrder.get()}) {
            const auto got = storage->queryRank(level, since, limit);
            ASSERT_EQ(describe(got), describe(want))
                << "level " << level << ", since " << since << " (midnight " << (since - MIDNIGHT)
                << " s), limit " << limit;
        }
    }

    std::unique_ptr<Storage> byDay, byDayWalkingEdges, byPeriod, byPeriodInScoreOrder;
    std::vector<Game> games;

  private:
    std::unique_ptr<TestDatabase> _database;
};

TEST_P(RankByDay, APlayersBestInAPartialDayAgainstTheirBestOfWholeDays) {
    const std::int64_t since = MIDNIGHT - 2 * DAY + 7200;
    const Game table[] = {
        {1, 9901, 50, since - 1, 0},       // before the period: never counts
        {1, 9901, 40, since, 0},           // exactly at its start: counts
        {1, 9901, 30, MIDNIGHT - 1, 0},    // later the same partial day
        {2, 9901, 44, since + 100, 0},     // best in the partial day
        {2, 9901, 43, MIDNIGHT + 5, 0},    // a whole day below it
        {3, 9901, 41, MIDNIGHT - DAY, 0},  // best on a whole day's first second
        {3, 9901, 20, since + 50, 0},      // below it in the partial day
        {4, 9901, 44, MIDNIGHT - 3, 0},    // ties player 2, later: ranks after
        {5, 9901, 99, MIDNIGHT + 10, 1},   // flagged: never counts
        {5, 9901, 12, MIDNIGHT + 20, 0},   // their ranked game does
        {6, 9902, 77, MIDNIGHT + 30, 0},   // another level
        {7, 9901, 41, MIDNIGHT - DAY, 0},  // ties player 3 at the same second: lower uid first
    };
    for (const Game& game : table) {
        store(game);
    }
    const std::vector<RankEntry> leaders = byDay->queryRank(9901, since, 100);
    EXPECT_EQ(describe(leaders), describe(std::vector<RankEntry>{
                                     {2, 44, since + 100, "", 0},
                                     {4, 44, MIDNIGHT - 3, "", 0},
                                     {3, 41, MIDNIGHT - DAY, "", 0},
                                     {7, 41, MIDNIGHT - DAY, "", 0},
                                     {1, 40, since, "", 0},
                                     {5, 12, MIDNIGHT + 20, "", 0},
                                 }));
    for (const std::int64_t from :
         {since - 1, since, since + 1, MIDNIGHT - DAY, MIDNIGHT, MIDNIGHT + 11}) {
        for (const int limit : {1, 3, 100}) {
            expectAgree(9901, from, limit);
        }
    }
}

TEST_P(RankByDay, ADayWhoseBestGamesAreAllOnePlayersStillGivesTheNextPlayers) {
    for (std::int64_t k = 0; k < 12; ++k) {
        store({1, 9901, 60 + k, MIDNIGHT + 100 + k, 0});
        store({1, 9901, 70 + k, MIDNIGHT - DAY + 100 + k, 0});
    }
    store({2, 9901, 50, MIDNIGHT + 7, 0});
    store({3, 9901, 40, MIDNIGHT - DAY + 7, 0});
    store({4, 9901, 30, MIDNIGHT + 9, 0});
    for (const int limit : {1, 2, 3, 5}) {
        for (const std::int64_t since : {MIDNIGHT - DAY, MIDNIGHT - DAY + 8, MIDNIGHT}) {
            expectAgree(9901, since, limit);
        }
    }
    EXPECT_EQ(describe(byDay->queryRank(9901, MIDNIGHT - DAY, 3)),
              describe(std::vector<RankEntry>{{1, 81, MIDNIGHT - DAY + 111, "", 0},
                                              {2, 50, MIDNIGHT + 7, "", 0},
                                              {3, 40, MIDNIGHT - DAY + 7, "", 0}}));
}

TEST_P(RankByDay, RandomGamesAgreeWithTheWholePeriodForEveryPeriod) {
    std::mt19937_64 random(20261225);
    auto pick = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    // Forty days of games; many end on or next to a day's boundary, scores tie often.
    for (int i = 0; i < 700; ++i) {
        const std::int64_t day = MIDNIGHT - pick(0, 40) * DAY;
        const std::int64_t offsets[] = {0, 1, DAY - 1, pick(0, DAY - 1), pick(0, DAY - 1)};
        const std::int64_t end = day + offsets[pick(0, 4)];
        store(
            {pick(1, 45), LEVELS[pick(0, 1)], pick(0, 25), end, pick(0, 4) == 0 ? pick(1, 8) : 0});
    }
    std::vector<std::int64_t> starts = {-DAY, 0, MIDNIGHT + 2 * DAY};
    for (std::int64_t days = 0; days <= 42; ++days) {
        const std::int64_t start = MIDNIGHT + DAY - days * DAY;
        for (const std::int64_t shift :
             {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1}, pick(1, DAY - 1), DAY / 2}) {
            starts.push_back(start + shift);
        }
    }
    for (int i = 0; i < 20; ++i) {
        starts.push_back(games[static_cast<std::size_t>(pick(0, 699))].end);  // on a game's end
    }
    for (const std::int64_t since : starts) {
        for (const std::int64_t level : LEVELS) {
            for (const int limit : {1, 7, 100}) {
                expectAgree(level, since, limit);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RankByDay, ::testing::Values("sqlite", "postgresql"),
                         backendName);

}  // namespace
}  // namespace quarzo::test
