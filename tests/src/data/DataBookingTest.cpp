/*
 * Tests the money ledger from the writing of a row to its purge. Coin changes made through the
 * player store append rows, a login stamps the rows that have no user yet, and the upload queue
 * then hands them out until a server id confirms them. Rows with chosen times or server ids are
 * inserted by SQL, since the player store offers no way to set those. The remaining tests cover
 * the checksum and the upgrade of a table that lacks newer columns.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "common/LocalClock.h"
#include "data/DataBooking.h"
#include "data/DataPlayer.h"
#include "engine/platform/DeviceInfo.h"

namespace quarzo {
namespace {

using testing_store::StoreFixture;

class DataBookingTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        open();
    }
    DataBooking& ledger() { return DataBooking::getInstance(); }
    DataPlayer& player() { return DataPlayer::getInstance(); }
    std::string localNow() { return LocalClock::now().format(); }
    std::string localDaysAgo(int days) {
        return (LocalClock::now() - TimeSpan::fromDays(days)).format();
    }
    // Adds a row that already belongs to user 7 on device 9, so it can be queued without a login.
    // Event 1 and type 2 read back as SINGLE_ARCADE and COIN. The id is left to the table, which
    // numbers the rows in the order of insertion.
    void insertRow(std::int64_t serverId, const std::string& time, const std::string& timeLocal) {
        con()
            .prepare(
                "INSERT INTO t_booking (server_id, uid, device, event, type, delta, result, time, "
                "time_local, version) VALUES (?, 7, 9, 1, 2, 5, 105, ?, ?, '1.0')")
            .bind(1, serverId)
            .bind(2, time)
            .bind(3, timeLocal)
            .run();
    }
};

TEST(DataBookingChecksumTest, TextAndDigest) {
    struct Case {
        BookingEventType event;
        MoneyType money;
        std::int64_t delta;
        std::int64_t result;
        const char* text;
        const char* digest;
    };
    // The text joins the event name, money name, delta and result with underscores, and a negative
    // delta keeps its sign, as in BALL_UNLOCK_COIN_-300_20. The digests are fixed values, so a
    // change to an enumerator's name in the text or to the separator shows up here.
    const Case cases[] = {
        {BookingEventType::SINGLE_ARCADE, MoneyType::COIN, 50, 150, "SINGLE_ARCADE_COIN_50_150",
         "2BC14A73F24A28BDBCCC172B5DCFDF4D856F0D0F"},
        {BookingEventType::BALL_UNLOCK, MoneyType::COIN, -300, 20, "BALL_UNLOCK_COIN_-300_20",
         "8CADC4DAB0639DCD35C84071536CADF8F50D0577"},
        {BookingEventType::IAP, MoneyType::GEM, 50, 50, "IAP_GEM_50_50",
         "27EB825C212B7A073BCAF9CF84533E6FE099C179"},
        {BookingEventType::DOUBLE_REWARDED, MoneyType::COIN, 0, 100, "DOUBLE_REWARDED_COIN_0_100",
         "68F55578C97D476D1560F91D554B140668B9A62A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataBooking::checksumText(c.event, c.money, c.delta, c.result), c.text);
        EXPECT_EQ(DataBooking::checksum(c.event, c.money, c.delta, c.result), c.digest);
    }
}

TEST_F(DataBookingTest, RowCarriesAmountsClocksVersionAndChecksum) {
    engine->manualClock()->advance(12.5);
    runFor(1.0 / 60.0);
    // The wallet starts at 100, so spending 80 has to give a result of 20. User and device are
    // still 0 because no login has happened.
    ASSERT_TRUE(player().AddCoin(-80, BookingEventType::BALL_UNLOCK, ""));
    SqliteStatement row = con().prepare(
        "SELECT server_id, uid, device, event, type, delta, result, note, time, time_local, "
        "version, checksum FROM t_booking");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.getInt(0), 0);
    EXPECT_EQ(row.getInt(1), 0);
    EXPECT_EQ(row.getInt(2), 0);
    EXPECT_EQ(row.getInt(3), 41);
    EXPECT_EQ(row.getInt(4), 2);
    EXPECT_EQ(row.getInt(5), -80);
    EXPECT_EQ(row.getInt(6), 20);
    EXPECT_EQ(row.getText(7), "");
    EXPECT_EQ(row.getText(8), "1970-01-01 00:00:00") << "no server time yet";
    EXPECT_EQ(row.getText(9), localNow());
    EXPECT_EQ(row.getText(10), engine::DeviceInfo::appVersion());
    EXPECT_EQ(row.getText(11),
              DataBooking::checksum(BookingEventType::BALL_UNLOCK, MoneyType::COIN, -80, 20));
}

TEST_F(DataBookingTest, RowsBeforeTheFirstLoginJoinTheQueueAtLogin) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(player().AddCoin(10 + i, BookingEventType::SINGLE_TIME, ""));
    // Rows with user 0 are held back from the upload, so the queue is empty although three rows
    // exist.
    EXPECT_FALSE(ledger().QueryOneForUpload().has_value());
    ledger().UpdateUidAndDeviceId(7, 9);
    EXPECT_EQ(count("t_booking WHERE uid = 7 AND device = 9"), 3);
    const auto first = ledger().QueryOneForUpload();
    ASSERT_TRUE(first.has_value());
    // The queue starts with the lowest id. That is the first change, 100 + 10 = 110; the next two
    // add 11 and 12.
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->uid, 7);
    EXPECT_EQ(first->deviceId, 9);
    EXPECT_EQ(first->eventType, BookingEventType::SINGLE_TIME);
    EXPECT_EQ(first->moneyType, MoneyType::COIN);
    EXPECT_EQ(first->delta, 10);
    EXPECT_EQ(first->result, 110);
    EXPECT_EQ(first->time.format(), "1970-01-01 00:00:00");
    EXPECT_EQ(first->timeLocal.format(), localNow());
    EXPECT_EQ(first->version, engine::DeviceInfo::appVersion());
    EXPECT_EQ(first->checksum.size(), 40u);

    ledger().UpdateServerId(1, 501);
    EXPECT_EQ(ledger().QueryOneForUpload()->id, 2) << "a confirmed row leaves the queue";

    // After the login, rows carry the identity at once; a later login changes no row.
    player().setUid(7);
    player().setDeviceId(9);
    ASSERT_TRUE(player().AddCoin(1, BookingEventType::SINGLE_TIME, ""));
    // All four rows already carry user 7, and the update touches just rows without a user, so
    // logging in as 8 must leave the count at 4.
    ledger().UpdateUidAndDeviceId(8, 10);
    EXPECT_EQ(count("t_booking WHERE uid = 7 AND device = 9"), 4);
}

TEST_F(DataBookingTest, UnparsableTimesReadAsMinimum) {
    // The second text is a valid date but has no time of day, and that is enough to make it
    // unreadable as a date-time. Both columns fall back to the minimum, and the row can still be
    // queued.
    insertRow(0, "not a time", "1970-01-01");
    const auto row = ledger().QueryOneForUpload();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->time, DateTime::min());
    EXPECT_EQ(row->timeLocal, DateTime::min());
}

TEST_F(DataBookingTest, PurgeRemovesOnlyConfirmedRowsOlderThanTwoDaysOnBothClocks) {
    struct Row {
        std::int64_t serverId;
        int daysAgo;
        int daysAgoLocal;
        bool kept;
    };
    // A row goes when it has a server id and both of its times are more than two days old. The
    // rows each break a different part of that rule, apart from the second, which meets all of it
    // and is deleted.
    const Row rows[] = {
        {11, 1, 1, true},                     // uploaded a day ago
        {12, 3, 3, false},                    // both clocks three days old
        {0, 30, 30, true},                    // never uploaded, however old
        {13, 3, 1, true},                     // only one clock old
        {14, 1, 3, true},  {15, 2, 2, true},  // exactly at the cut-off is not older
    };
    // The table is empty before this loop, so the row at index i gets id i + 1, which the check
    // below relies on.
    for (const Row& r : rows)
        insertRow(r.serverId, localDaysAgo(r.daysAgo), localDaysAgo(r.daysAgoLocal));
    ledger().DeleteUploaded();
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(count("t_booking WHERE id = " + std::to_string(i + 1)), rows[i].kept ? 1 : 0)
            << "row " << i + 1;
}

TEST_F(DataBookingTest, DeleteNonUidAndLatestItems) {
    ASSERT_TRUE(player().AddCoin(5, BookingEventType::SINGLE_ARCADE, ""));
    insertRow(0, "2024-01-02 00:00:00", "2024-01-02 00:00:00");
    insertRow(0, "2024-01-03 00:00:00", "2024-01-03 00:00:00");
    // Three rows match the event, and the limit of 2 leaves out the one written by AddCoin, whose
    // time is still 1970-01-01. The newest row comes first.
    const auto latest = ledger().queryLatestItems(BookingEventType::SINGLE_ARCADE, 2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].time.format(), "2024-01-03 00:00:00");
    EXPECT_EQ(latest[0].moneyType, MoneyType::COIN);
    EXPECT_EQ(latest[0].delta, 5);
    EXPECT_EQ(latest[0].result, 105);
    EXPECT_EQ(latest[0].id, 0) << "only type, delta, result and time are read";
    // The AddCoin row was written before a login and has user 0, so it is removed; the two
    // inserted rows have user 7 and stay.
    ledger().DeleteNonUid();
    EXPECT_EQ(count("t_booking"), 2);
}

TEST_F(DataBookingTest, OlderLedgerGainsTheMissingColumns) {
    // The connection has to be closed before its folder is deleted and a database with the older
    // layout is put in the same place.
    close();
    std::filesystem::remove_all(dir);
    {
        std::filesystem::create_directories(dir);
        // The inner block ends the life of this connection before open() starts the stores on the
        // same file.
        auto old = SqliteConnection::open(dbPath());
        old->exec(
            "CREATE TABLE t_booking (id INTEGER PRIMARY KEY AUTOINCREMENT, server_id INT DEFAULT "
            "0, event INT, type INT, delta INT, result INT, note VARCHAR(128) DEFAULT '', time "
            "DATETIME DEFAULT '1970-01-01', version VARCHAR(16) NOT NULL, checksum VARCHAR(32));"
            "INSERT INTO t_booking (event, type, delta, result, time, version, checksum) VALUES "
            "(1, 2, 30, 130, '2020-05-01 10:00:00', '0.9', 'X')");
    }
    open();
    for (const char* column : {"uid", "device", "time_local"})
        EXPECT_TRUE(DBController::instance->isColumnExists("t_booking", column)) << column;
    // The old row gets the added columns with their defaults, 0, 0 and 1970-01-01, while its delta
    // of 30 is unchanged.
    SqliteStatement row = con().prepare("SELECT uid, device, time_local, delta FROM t_booking");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.getInt(0), 0);
    EXPECT_EQ(row.getInt(1), 0);
    EXPECT_EQ(row.getText(2), "1970-01-01");
    EXPECT_EQ(row.getInt(3), 30);
    // The old row joins the queue at the login like any other.
    ASSERT_TRUE(player().AddCoin(1, BookingEventType::SINGLE_ARCADE, ""));
    ledger().UpdateUidAndDeviceId(3, 4);
    // The old row has id 1 and the new coin change id 2, so the old one is offered first.
    EXPECT_EQ(ledger().QueryOneForUpload()->id, 1);
    reopen();
    EXPECT_EQ(count("t_booking"), 2) << "a second start migrates nothing twice";
}

}  // namespace
}  // namespace quarzo
