/*
 * Checks a game clock that takes its time from a polled server and moves on by itself between
 * replies. The fixture starts the component with one canned reply, and step() then advances engine
 * time, so that waits of many seconds can be counted exactly by the requests sent. Two kinds of
 * time matter: the clock follows real time, while the wait between polls follows scaled time and
 * stops during a pause.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "data/DataBooking.h"
#include "data/DataPlayer.h"
#include "online/TimeManager.h"

namespace quarzo {
namespace {

using testing_http::Action;
using testing_http::Request;

class TimeManagerTest : public testing_online::OnlineFixture {
  protected:
    // The script reads body at each request, so a test changes later answers just by assigning to
    // it between steps.
    void start(std::string reply) {
        body = std::move(reply);
        server->setScript([this](const Request&) { return Action::reply(body); });
        openEngine();
        holder().addComponent<DBController>();
        clock = &holder().addComponent<TimeManager>();
    }
    // The text must parse, because the result is dereferenced unchecked.
    std::int64_t millisSince(const char* text) {
        return static_cast<std::int64_t>(
            (clock->getDateTime() - *DateTime::parse(text)).totalMilliseconds());
    }

    std::string body;
    TimeManager* clock = nullptr;
};

TEST_F(TimeManagerTest, ReadsEpochUntilTheFirstReplyAndStampsRowsWithIt) {
    // The request is never answered, which holds the clock in its state before any reply.
    server->setScript([](const Request&) { return Action::hang(); });
    openEngine();
    holder().addComponent<DBController>();
    // This test writes a booking, so it sets up the tables and the player's data itself; start()
    // does neither.
    DBController::instance->initTables();
    DataPlayer::getInstance().initData();
    TimeManager& manager = holder().addComponent<TimeManager>();
    EXPECT_FALSE(manager.isDateTimeInited());
    EXPECT_EQ(manager.getDateTime().format(), "1970-01-01 00:00:00");
    ASSERT_TRUE(DataPlayer::getInstance().AddCoin(5, BookingEventType::SINGLE_ARCADE, ""));
    EXPECT_EQ(con().queryText("SELECT time FROM t_booking"), "1970-01-01 00:00:00");
}

TEST_F(TimeManagerTest, ReplySetsTheClockAndRealTimeMovesItWithoutLoss) {
    start(R"({"time":"2024-03-05 10:20:30"})");
    step(1.0 / 60.0);
    ASSERT_TRUE(clock->isDateTimeInited());
    EXPECT_TRUE(logged("getTime Received: {\"time\":\"2024-03-05 10:20:30\"}"));
    EXPECT_TRUE(logged("getTime Received: 2024-03-05 10:20:30"));
    // The clock may have moved since the reply, so the test measures a difference from here.
    const std::int64_t start = millisSince("2024-03-05 10:20:30");
    step(10.0);  // 600 frames of 1/60 s; whole milliseconds per frame would lose 400 ms
    EXPECT_NEAR(millisSince("2024-03-05 10:20:30") - start, 10000, 1);
    EXPECT_EQ(requestsTo("/time"), 1);
    // Nothing logs in within this fixture, so the uid sent is 0.
    EXPECT_EQ(server->requests()[0].target, "/quarzo/time?uid=0");
}

TEST_F(TimeManagerTest, PauseStopsThePollButNotTheClock) {
    start(R"({"time":"2024-03-05 10:20:30"})");
    step(10.0);
    engine->time().timeScale = 0;
    const std::int64_t before = millisSince("2024-03-05 10:20:30");
    step(60.0);
    EXPECT_NEAR(millisSince("2024-03-05 10:20:30") - before, 60000, 1)
        << "rows written after a pause must not be stamped minutes early";
    EXPECT_EQ(requestsTo("/time"), 1) << "the 30 s wait runs on scaled time";
    engine->time().timeScale = 1;
    // Ten of the 30 scaled seconds passed before the pause, leaving 20: after 19.9 more there is
    // no new request, and 0.2 later there is.
    step(19.9);
    EXPECT_EQ(requestsTo("/time"), 1);
    step(0.2);
    EXPECT_EQ(requestsTo("/time"), 2);
}

TEST_F(TimeManagerTest, UnusableTimeLeavesTheClockRunning) {
    start(R"({"time":"2024-03-05 10:20:30"})");
    step(1.0);
    body = R"({"time":"05/03/2024 10:21"})";
    step(30.0);
    EXPECT_EQ(requestsTo("/time"), 2);
    // 1 + 30 seconds since the reply. The 20 ms of tolerance is a little more than one frame of
    // 1/60 s.
    EXPECT_NEAR(millisSince("2024-03-05 10:20:30"), 31000, 20);
    for (const char* reply : {"<html>502</html>", "{}", R"({"time":null})", R"({"time":7})"}) {
        body = reply;
        step(30.0);
    }
    // Two earlier requests plus one for each of the four bodies. An answer with an unusable time
    // therefore keeps the 30 s wait, and the clock reads 31 + 4 * 30 = 151 s.
    EXPECT_EQ(requestsTo("/time"), 6);
    EXPECT_NEAR(millisSince("2024-03-05 10:20:30"), 151000, 20);
}

TEST_F(TimeManagerTest, PollsEvery30SecondsAndEvery15AfterAFailure) {
    start(R"({"time":"2024-03-05 10:20:30"})");
    step(46.0);
    EXPECT_EQ(requestsTo("/time"), 2);  // at 0 and 30 s
    server->setScript([](const Request&) { return Action::close(); });
    // The success at 30 s set the poll at 60 s, and the shorter wait begins once that one fails.
    // Time ends at 46 + 60 = 106 s, just past the fourth failure.
    step(60.0);  // failures at 60, 75, 90, 105 s
    EXPECT_EQ(requestsTo("/time"), 6);
    EXPECT_EQ(loggedCount("getTime Web Error: "), 4);
}

TEST_F(TimeManagerTest, SecondInstanceDestroysItselfAndSendsNothing) {
    start(R"({"time":"2024-03-05 10:20:30"})");
    step(1.0);
    // The second clock gets an object of its own, because the whole object disappears and not just
    // the component.
    engine::GameObject& later = engine::GameObject::create("later");
    later.addComponent<TimeManager>();
    step(1.0);
    EXPECT_EQ(engine::GameObject::find("later"), nullptr);
    EXPECT_EQ(TimeManager::instance, clock);
    EXPECT_EQ(requestsTo("/time"), 1);
}

}  // namespace
}  // namespace quarzo
