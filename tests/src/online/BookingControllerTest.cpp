/*
 * Runs BookingController on a real store against a scripted server and checks when it uploads
 * finished games and coin bookings, and what it does with each kind of answer. The two kinds of
 * row have separate channels, each with a count-down to its next look and a delay that the
 * count-down restarts from. startUp opens the store and adds the uploader, a test then writes rows
 * and steps the clock, and the outcome is read from the request list, the tables, the log and the
 * channel fields.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OnlineFixture.h"
#include "common/PercentEncoding.h"
#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "online/BookingController.h"
#include "online/ServerUrls.h"

namespace quarzo {
namespace {

using testing_http::Action;
using testing_http::Request;

// These counters go into each finished game and come back in the upload URL, where
// UrlsCarryTheRowsInOrder expects them in a different order from the one here.
DataLevelsTry::Stats stats() {
    return {{"inter_ad", "1"},    {"revive_num", "0"}, {"revive_ad", "0"}, {"revive_gem", "0"},
            {"revive_cant", "0"}, {"shoot", "10"},     {"goal", "4"},      {"remain", "0"}};
}

class BookingControllerTest : public testing_online::OnlineFixture {
  protected:
    // The store open, the player known to the server as uid 7 when `uid` is set.
    void startUp(bool uid = true) {
        // The script reads the two reply members at the time of each request, so a test can set
        // them before or after startUp.
        server->setScript([this](const Request& r) {
            if (r.path == "/quarzo/report_level")
                return levelReply;
            if (r.path == "/quarzo/report_booking")
                return bookingReply;
            return Action::reply("{}");
        });
        openEngine();
        holder().addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
        // Without this the player stays at uid 0, which is enough to keep both channels from
        // sending.
        if (uid) {
            DataPlayer::getInstance().setUid(7);
            DataPlayer::getInstance().setDeviceId(9);
        }
        uploader = &holder().addComponent<BookingController>();
    }
    // Writes one session row for level 9902, passed with the given score, and returns its id. It
    // does not send anything: the row waits for the next look of the level channel or for
    // TryReportLevel.
    std::int64_t finishedGame(int score) {
        const std::int64_t id = DataLevelsTry::getInstance().Insert(9902);
        DataLevelsTry::getInstance().UpdateResult(id, 1, score, 0, score, stats(), "");
        return id;
    }

    Action levelReply = Action::reply(R"({"id_in_server":500})");
    Action bookingReply = Action::reply(R"({"id_in_server":42})");
    BookingController* uploader = nullptr;
};

// With nothing to send, each channel backs off 1, 2, 4, 8, 16, then 30 s at most.
TEST_F(BookingControllerTest, EmptyChannelsBackOffUpTo30Seconds) {
    startUp(false);
    // A look that finds nothing backs off: its count-down jumps up.
    std::vector<double> levelLooks, bookingLooks;
    int lastLevel = uploader->_syncCdMsLevels, lastBooking = uploader->_syncCdMsBookings;
    // 7500 frames of 16 ms count down 120 s, just short of the eighth look at 121 s or 120.5 s, so
    // only seven looks are compared below.
    for (int frame = 0; frame < 60 * 125; ++frame) {
        step(1.0 / 60.0);
        const double t = engine->time().unscaledTime;
        if (uploader->_syncCdMsLevels > lastLevel)
            levelLooks.push_back(t);
        if (uploader->_syncCdMsBookings > lastBooking)
            bookingLooks.push_back(t);
        lastLevel = uploader->_syncCdMsLevels;
        lastBooking = uploader->_syncCdMsBookings;
    }
    // Frame times are whole milliseconds (16 per 1/60 s frame), so a count-down runs ~4 % long.
    const std::vector<double> levelExpected = {1, 3, 7, 15, 31, 61, 91, 121};
    // Bookings first look at 0.5 s and levels at 1 s; after that both wait 2, 4, 8, 16 and then 30
    // s.
    const std::vector<double> bookingExpected = {0.5, 2.5, 6.5, 14.5, 30.5, 60.5, 90.5, 120.5};
    ASSERT_GE(levelLooks.size(), 7u);
    ASSERT_GE(bookingLooks.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        // For example, 91 s needs 5688 frames of 16 ms, which is 94.8 s on the clock; the
        // tolerance allows 91 * 0.045 + 0.05, about 4.1 s.
        EXPECT_NEAR(levelLooks[i], levelExpected[i], levelExpected[i] * 0.045 + 0.05) << i;
        EXPECT_NEAR(bookingLooks[i], bookingExpected[i], bookingExpected[i] * 0.045 + 0.05) << i;
    }
    EXPECT_EQ(uploader->_syncCdMsDelayLevels, 30000);
    EXPECT_EQ(server->requests().size(), 0u);
}

TEST_F(BookingControllerTest, NothingIsSentWithoutAServerIdentity) {
    startUp(false);
    finishedGame(30);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(33, BookingEventType::SINGLE_TIME, ""));
    DataBooking::getInstance().UpdateUidAndDeviceId(7, 9);  // rows queued, player still uid 0
    step(40.0);
    EXPECT_EQ(server->requests().size(), 0u);
}

TEST_F(BookingControllerTest, ConfirmedRowsGetTheirServerIdAndTheBacklogDrainsOneByOne) {
    startUp();
    const std::int64_t first = finishedGame(30);
    const std::int64_t second = finishedGame(40);
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(33, BookingEventType::SINGLE_TIME, ""));
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(-20, BookingEventType::BALL_UNLOCK, ""));
    // 0.6 s is 36 frames, or 576 ms of count-down: past the first booking look at 500 ms, short of
    // the first level look at 1000 ms.
    step(0.6);
    ASSERT_EQ(requestsTo("/report_booking"), 1);
    EXPECT_EQ(count("t_booking WHERE server_id = 42"), 1);
    EXPECT_EQ(uploader->_syncCdMsDelayBookings, 3000);
    EXPECT_GT(uploader->_syncCdMsBookings, 2900) << "the next look 3 s after the confirmation";
    step(0.5);
    ASSERT_EQ(requestsTo("/report_level"), 1);
    EXPECT_EQ(count("t_level_try WHERE id = " + std::to_string(first)), 0)
        << "a confirmed session row is purged at once";
    EXPECT_EQ(uploader->_syncCdMsDelayLevels, 1000);
    EXPECT_GT(uploader->_syncCdMsLevels, 900);
    step(1.1);
    EXPECT_EQ(requestsTo("/report_level"), 2);
    EXPECT_EQ(count("t_level_try"), 0);
    step(3.0);
    EXPECT_EQ(requestsTo("/report_booking"), 2);
    EXPECT_EQ(count("t_booking WHERE server_id = 42"), 2) << "kept for two days after upload";
    EXPECT_TRUE(logged("BookingController.ReportLevelIfHave " + std::to_string(second)));
    EXPECT_TRUE(logged("BookingController.ReportBookingIfHave Received: {\"id_in_server\":42}"));
}

TEST_F(BookingControllerTest, UrlsCarryTheRowsInOrder) {
    startUp();
    const std::int64_t id = finishedGame(30);
    // The note holds a space and an ampersand to show that it is percent-encoded, and the -20
    // comes off the 100 coins a new player has, hence result=80.
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(-20, BookingEventType::BALL_UNLOCK, "a b&c"));
    step(1.1);
    const auto booking = server->requestsTo("/quarzo/report_booking");
    const auto level = server->requestsTo("/quarzo/report_level");
    ASSERT_EQ(booking.size(), 1u);
    ASSERT_EQ(level.size(), 1u);
    // Times, checksum and version are set when the row is written, so they are read back from the
    // table to build the expected URL.
    const DataBookingItem row = [&] {
        DataBookingItem r;
        SqliteStatement q =
            con().prepare("SELECT time, time_local, checksum, version FROM t_booking");
        q.step();
        r.time = *DateTime::parse(q.getText(0));
        r.timeLocal = *DateTime::parse(q.getText(1));
        r.checksum = q.getText(2);
        r.version = q.getText(3);
        return r;
    }();
    EXPECT_EQ(
        booking[0].target,
        "/quarzo/"
        "report_booking?uid=7&did=9&id=1&event=41&type=2&delta=-20&result=80&note=a%20b%26c&time=" +
            percentEncode(row.time.format()) +
            "&timelocal=" + percentEncode(row.timeLocal.format()) + "&sum=" + row.checksum +
            "&ver=" + percentEncode(row.version));
    const std::string prefix =
        "/quarzo/report_level?uid=7&level=9902&pass=1&score=30&boosters=&"
        "inter_ad=1&shoot=10&goal=4&remain=0&revive_num=0&revive_ad=0&"
        "revive_gem=0&revive_cant=0&starttimelocal=";
    EXPECT_EQ(level[0].target.substr(0, prefix.size()), prefix);
    EXPECT_NE(level[0].target.find(
                  "&starttime=1970-01-01%2000%3A00%3A00&endtime=1970-01-01%2000%3A00%3A00&ver="),
              std::string::npos)
        << level[0].target;
    EXPECT_TRUE(logged("ReportLevelIfHave: " + server->baseUrl() + level[0].target));
    // The log carries *** in place of the device id; everything from &type= on is the same as in
    // the URL sent.
    EXPECT_TRUE(logged("ReportBookingIfHave: " + server->baseUrl() +
                       "/quarzo/report_booking?uid=7&did=***&id=1&event=41" +
                       booking[0].target.substr(booking[0].target.find("&type="))));
    (void)id;
}

// Refusals of every kind leave the row queued and double the back-off, up to 30 s.
TEST_F(BookingControllerTest, FailedUploadsBackOffAndRetryTheSameRow) {
    struct Case {
        Action reply;
        const char* logged;
    };
    const Case cases[] = {
        {Action::reply("<html>502 Bad Gateway</html>", 502),
         "BookingController.ReportBookingIfHave Error: no id_in_server"},
        {Action::reply(R"({"error":"bad value: sum"})", 400),
         "BookingController.ReportBookingIfHave Error: no id_in_server"},
        {Action::reply(R"({"id_in_server":0})"),
         "BookingController.ReportBookingIfHave Error: no id_in_server"},
        {Action::reply(R"({"id_in_server":-3})"),
         "BookingController.ReportBookingIfHave Error: no id_in_server"},
        {Action::close(), "BookingController.ReportBookingIfHave Web Error: "},
    };
    for (const Case& c : cases) {
        // The old store is closed before its directory is deleted, so each round starts with no
        // rows and a fresh back-off.
        close();
        std::filesystem::remove_all(dir);
        bookingReply = c.reply;
        logLines.clear();
        startUp();
        ASSERT_TRUE(DataPlayer::getInstance().AddCoin(33, BookingEventType::SINGLE_TIME, ""));
        // The server outlives the rounds and keeps counting, so requests are compared with the
        // count at the start of this one.
        const int before = requestsTo("/report_booking");
        step(0.6);
        EXPECT_EQ(requestsTo("/report_booking"), before + 1);
        EXPECT_EQ(uploader->_syncCdMsDelayBookings, 2000);
        EXPECT_EQ(loggedCount(c.logged), 1) << c.logged;
        step(2.1);
        EXPECT_EQ(requestsTo("/report_booking"), before + 2);
        EXPECT_EQ(uploader->_syncCdMsDelayBookings, 4000);
        // Waits of 4, 8, 16, 30 and 30 s, each with 5 % added because the count-down runs slow:
        // five more requests make seven for this round.
        step(4.2 + 8.4 + 16.8 + 31.5 + 31.5);
        EXPECT_EQ(uploader->_syncCdMsDelayBookings, 30000);
        EXPECT_EQ(requestsTo("/report_booking"), before + 7);
        EXPECT_EQ(count("t_booking WHERE server_id = 0"), 1);
    }
}

TEST_F(BookingControllerTest, AFinishedGamePokesTheChannelAtOnce) {
    startUp();
    step(65.0);  // back-off at 30 s
    ASSERT_EQ(uploader->_syncCdMsDelayLevels, 30000);
    finishedGame(30);
    // No frame runs between the two calls, so the first upload is still in flight when the second
    // is refused.
    EXPECT_TRUE(uploader->TryReportLevel());
    EXPECT_FALSE(uploader->TryReportLevel()) << "one upload per channel at a time";
    EXPECT_TRUE(uploader->_syncingLevels);
    settle();
    step(1.0 / 60.0);
    EXPECT_EQ(requestsTo("/report_level"), 1);
    EXPECT_EQ(uploader->_syncCdMsDelayLevels, 1000);
    EXPECT_FALSE(uploader->_syncingLevels);
}

TEST_F(BookingControllerTest, PausedGameHoldsCountDownsButADueChannelStillStarts) {
    startUp();
    step(0.6);
    finishedGame(30);
    engine->time().timeScale = 0;
    // With timeScale 0 this value must stay the same over 30 s; setting it to 0 afterwards shows
    // that a due channel starts without any game time passing.
    const int levels = uploader->_syncCdMsLevels;
    step(30.0);
    EXPECT_EQ(uploader->_syncCdMsLevels, levels);
    EXPECT_EQ(requestsTo("/report_level"), 0);
    uploader->_syncCdMsLevels = 0;  // due
    step(1.0 / 60.0);
    EXPECT_EQ(requestsTo("/report_level"), 1);
}

}  // namespace
}  // namespace quarzo
