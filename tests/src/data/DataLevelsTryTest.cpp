/*
 * Tests the log of level attempts, from the opening of a row to its purge after the upload. Insert
 * opens a row when a game starts, UpdateResult fills it in and marks it ready, and a ready row is
 * queued until it has a server id. A row left open by a closed app is made ready by the next
 * Insert, so one row at most is open after it. Single columns can be changed by name, but just
 * those the log knows.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "common/LocalClock.h"
#include "data/DataLevelsTry.h"
#include "engine/platform/DeviceInfo.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

// Statistics arrive as text under their names. The boosters entry is there to show that
// UpdateResult does not take boosters from this map: the stored column stays empty.
DataLevelsTry::Stats fullStats() {
    return {{"inter_ad", "2"},   {"revive_num", "1"},  {"revive_ad", "1"},
            {"revive_gem", "0"}, {"revive_cant", "3"}, {"shoot", "40"},
            {"goal", "25"},      {"remain", "6"},      {"boosters", "ignored"}};
}

class DataLevelsTryTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        open();
    }
    DataLevelsTry& log() { return DataLevelsTry::getInstance(); }
    // The name is put into the query as it is, so an expression such as a typeof() comparison
    // works as well as a column name.
    std::int64_t column(std::int64_t id, const std::string& name) {
        return con().queryInt64("SELECT " + name +
                                " FROM t_level_try WHERE id = " + std::to_string(id));
    }
};

TEST_F(DataLevelsTryTest, FinishedGameBecomesReadyWithItsResult) {
    const std::int64_t id = log().Insert(9901);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(log().QueryOneForUpload().has_value()) << "a running game is not uploaded";
    const std::string started = LocalClock::now().format();
    // Moves the clock on by about a minute, so the start and end times of the row differ and a
    // mix-up of the two would be seen.
    runFor(61);
    log().UpdateResult(id, 1, 75, 0, 84, fullStats(), "");
    const auto row = log().QueryOneForUpload();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->serverId, 0);
    EXPECT_EQ(row->level, 9901);
    EXPECT_EQ(row->pass, 1);
    EXPECT_EQ(row->score, 75);
    EXPECT_EQ(row->boosters, "");
    EXPECT_EQ(row->interAd, 2);
    EXPECT_EQ(row->reviveNum, 1);
    EXPECT_EQ(row->reviveAd, 1);
    EXPECT_EQ(row->reviveGem, 0);
    EXPECT_EQ(row->reviveCant, 3);
    EXPECT_EQ(row->shoot, 40);
    EXPECT_EQ(row->goal, 25);
    EXPECT_EQ(row->remain, 6);
    EXPECT_EQ(row->gem, 0);
    EXPECT_EQ(row->coin, 84);
    EXPECT_EQ(row->startTimeLocal.format(), started);
    EXPECT_EQ(row->endTimeLocal.format(), LocalClock::now().format());
    EXPECT_EQ(row->startTime.format(), "1970-01-01 00:00:00");
    EXPECT_EQ(row->endTime.format(), "1970-01-01 00:00:00");
    EXPECT_EQ(row->ver, engine::DeviceInfo::appVersion());
    EXPECT_TRUE(row->shouldUpload);
    EXPECT_EQ(column(1, "typeof(shoot) = 'integer'"), 1) << "statistics are stored as numbers";
}

TEST_F(DataLevelsTryTest, AbandonedGameIsReadiedByTheNextStart) {
    const std::int64_t first = log().Insert(9902);
    // The first game never gets a result, so its row is still open in the file when the stores
    // start again.
    close();  // the app was closed mid-game
    open();
    const std::int64_t second = log().Insert(9901);
    EXPECT_EQ(second, first + 1);
    const auto row = log().QueryOneForUpload();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->id, first);
    EXPECT_EQ(row->pass, 0);
    EXPECT_EQ(row->score, 0);
    // The end time still holds its default, a date without a time of day, which reads as the
    // minimum date-time.
    EXPECT_EQ(row->endTimeLocal.format(), "0001-01-01 00:00:00") << "'1970-01-01' is no date-time";
    EXPECT_EQ(column(second, "upload"), 0) << "only one row is open";
}

TEST_F(DataLevelsTryTest, MissingRemainIsZeroAndMissingRequiredStatisticChangesNothing) {
    const std::int64_t id = log().Insert(9901);
    auto stats = fullStats();
    stats.erase("remain");
    log().UpdateResult(id, 1, 10, 0, 11, stats, "");
    EXPECT_EQ(column(id, "remain"), 0);

    const std::int64_t next = log().Insert(9901);
    // The map already lacks remain, which was accepted above as 0, so the exception comes from the
    // missing goal. The row has to stay open, with upload at 0, when that happens.
    stats.erase("goal");
    EXPECT_THROW(log().UpdateResult(next, 1, 10, 0, 11, stats, ""), std::invalid_argument);
    EXPECT_EQ(column(next, "upload"), 0);
    log().UpdateResult(999, 1, 10, 0, 11, fullStats(), "");  // no such row: nothing happens
    EXPECT_EQ(count("t_level_try"), 2);
}

TEST(DataLevelsTryBoosterTest, BoosterText) {
    struct Case {
        DataLevelsTry::Boosters boosters;
        const char* text;
    };
    // Boosters with a count of zero or less are left out, a count of 1 is written as the bare id,
    // and larger counts follow a tilde. So 3 once, 5 twice and 7 not at all give 3,5~2. The given
    // order is kept.
    const Case cases[] = {
        {{{3, 1}, {5, 2}, {7, 0}}, "3,5~2"}, {{}, ""}, {{{1, 0}, {2, 0}}, ""}, {{{2, 3}}, "2~3"},
        {{{9, 1}, {4, -1}, {1, 1}}, "9,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataLevelsTry::boosterToStr(c.boosters), c.text);
}

TEST_F(DataLevelsTryTest, UpdateIntAcceptsOnlyTheLogsColumns) {
    const std::int64_t id = log().Insert(9901);
    EXPECT_TRUE(log().UpdateInt(id, DataLevelsTry::KEY_NAME_SCORE, 42));
    EXPECT_EQ(column(id, "score"), 42);
    // A column name cannot be bound as a parameter, so it has to equal a known name exactly,
    // including its case. Otherwise the call returns false and runs nothing; the checks below
    // confirm that score, upload and t_player are unchanged.
    for (const char* hostile :
         {"score = 99, upload", "pass; DROP TABLE t_player", "SCORE", "", "nosuch"}) {
        EXPECT_FALSE(log().UpdateInt(id, hostile, 7)) << hostile;
    }
    EXPECT_EQ(column(id, "score"), 42);
    EXPECT_EQ(column(id, "upload"), 0);
    EXPECT_EQ(count("t_player"), 12);
    log().UpdateBoosters(id, {{3, 1}, {5, 2}});
    EXPECT_EQ(con().queryText("SELECT boosters FROM t_level_try"), "3,5~2");
}

TEST_F(DataLevelsTryTest, PurgeRemovesOnlyUploadedReadyRows) {
    const std::int64_t uploaded = log().Insert(9901);
    log().UpdateResult(uploaded, 1, 1, 0, 1, fullStats(), "");
    const std::int64_t ready = log().Insert(9901);
    log().UpdateResult(ready, 1, 1, 0, 1, fullStats(), "");
    // This local variable hides the fixture's open() for the rest of the test.
    const std::int64_t open = log().Insert(9901);
    log().UpdateServerId(uploaded, 900);
    log().UpdateServerId(open, 901);  // never happens in play, but must not purge an open row
    // A row is deleted when it is both ready and confirmed. The second row is ready without a
    // server id and the third has a server id but is still open, so both stay.
    log().DeleteUploaded();
    EXPECT_EQ(count("t_level_try WHERE id = " + std::to_string(uploaded)), 0);
    EXPECT_EQ(count("t_level_try WHERE id = " + std::to_string(ready)), 1);
    EXPECT_EQ(count("t_level_try WHERE id = " + std::to_string(open)), 1);
    EXPECT_EQ(log().QueryOneForUpload()->id, ready);
}

}  // namespace
}  // namespace quarzo
