// Clients that send a request a line at a time, from a load process of their own spread over
// source addresses of 127.0.0.0/8: they hold no thread, the server keeps answering everyone
// else, and a request that does not arrive whole in time is told 408 however its bytes trickle.
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "RawClient.h"
#include "WireReplies.h"

namespace quarzo::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class SlowClients : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        database = TestDatabase::create("sqlite", skip);
        storage = openStorage(database->location(), smallPool());
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

// One "/time" on a fresh connection from 127.0.0.1; its latency, or a negative value when no
// 200 came within two seconds.
double probe(int port) {
    const auto started = std::chrono::steady_clock::now();
    RawClient client(port);
    if (!client.send(
            "GET /quarzo/time?uid=0 HTTP/1.1\r\nHost: probe\r\nConnection: close\r\n\r\n")) {
        return -1;
    }
    std::string text = client.readReplies(1, seconds(2));
    const auto replies = takeReplies(text);
    if (replies.empty() || replies[0].status != 200) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

TEST_F(SlowClients, AThousandSlowClientsDoNotStallTheServer) {
    constexpr int SLOW = 1000;
    ASSERT_GE(raiseOwnFileLimit(4 * SLOW), static_cast<std::size_t>(SLOW + 200))
        << "the file limit (ulimit -n) leaves no room for " << SLOW << " connections";
    TestServer server(*storage);  // the default limits: 100 connections per address
    // 20 connections on each of 50 addresses; one header line a second for three seconds,
    // well inside the ten seconds a request may take.
    ChildProcess load(QUARZO_CONNECTION_LOAD_BINARY,
                      {"--mode", "slow", "--port", std::to_string(server.port()), "--connections",
                       std::to_string(SLOW), "--addresses", "50", "--seconds", "3",
                       "--line-interval-ms", "1000"});
    const auto ready = load.lineStartingWith("ready", seconds(20));
    ASSERT_TRUE(ready) << load.output();
    EXPECT_EQ(intField(fieldsOf(*ready), "connected"), SLOW) << *ready;

    double slowest = 0;
    for (int i = 0; i < 20; ++i) {
        const double ms = probe(server.port());
        ASSERT_GE(ms, 0) << "probe " << i << " got no reply beside the slow clients";
        slowest = std::max(slowest, ms);
    }
    EXPECT_LT(slowest, 1000) << "a probe waited behind the slow clients";
    EXPECT_GE(server.openConnections(), static_cast<std::size_t>(SLOW));
    std::cout << "slowest of 20 probes beside " << SLOW << " slow clients: " << slowest << " ms\n";

    const auto done = load.lineStartingWith("slow ", seconds(20));
    ASSERT_TRUE(done) << load.output();
    const auto fields = fieldsOf(*done);
    // Still held, none answered yet, none dropped: they are within their time.
    EXPECT_EQ(intField(fields, "open"), SLOW) << *done;
    EXPECT_EQ(intField(fields, "replied"), 0) << *done;
    EXPECT_EQ(intField(fields, "closed_silently"), 0) << *done;
    EXPECT_GE(intField(fields, "lines"), 2) << *done;
    EXPECT_EQ(load.wait(seconds(10)), 0);
}

TEST_F(SlowClients, ARequestMustArriveWholeWithinItsTimeHoweverItTrickles) {
    HttpSettings http;
    http.requestTimeoutMilliseconds = 1000;
    TestServer server(*storage, {}, http);
    // A header line every 100 ms: a timeout that restarted with each line would never fire.
    ChildProcess load(QUARZO_CONNECTION_LOAD_BINARY,
                      {"--mode", "slow", "--port", std::to_string(server.port()), "--connections",
                       "20", "--addresses", "2", "--seconds", "3", "--line-interval-ms", "100"});
    const auto done = load.lineStartingWith("slow ", seconds(20));
    ASSERT_TRUE(done) << load.output();
    const auto fields = fieldsOf(*done);
    EXPECT_EQ(intField(fields, "replied"), 20) << *done;
    EXPECT_EQ(fields.at("statuses"), "408:20") << *done;
    EXPECT_EQ(intField(fields, "open"), 0) << "the connections close after their 408";
    EXPECT_GE(intField(fields, "first_reply_ms_min"), 900) << *done;
    EXPECT_LT(intField(fields, "first_reply_ms_max"), 2000) << *done;
    EXPECT_EQ(load.wait(seconds(10)), 0);
    EXPECT_GE(probe(server.port()), 0);
}

TEST_F(SlowClients, AnIdleConnectionIsClosedAfterTheKeepAliveTimeEvenIfItSendsEmptyLines) {
    HttpSettings http;
    http.keepAliveSeconds = 1;
    TestServer server(*storage, {}, http);
    RawClient chatty(server.port());
    const auto started = std::chrono::steady_clock::now();
    // An empty line every 200 ms is no request: it must not hold the connection open.
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() - started < seconds(5)) {
        chatty.send("\r\n");
        EXPECT_EQ(chatty.readUntilClosed(milliseconds(200), &closed), "");
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    EXPECT_TRUE(closed);
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 2500);
}

}  // namespace
}  // namespace quarzo::test
