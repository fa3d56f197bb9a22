// Clients that send a request a line at a time, from a load process of their own spread over
// source addresses of 127.0.0.0/8: they hold no thread, the server keeps answering everyone
// else, and a request that does not arrive whole in time is told 408 however its bytes trickle.
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <filesystem>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "RawClient.h"
#include "SelfSignedCertificate.h"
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

TEST_F(SlowClients, OverTlsTooTheHandshakeAndTheRequestEachHaveTheirTime) {
    const auto dir = std::filesystem::path(database->location()).parent_path();
    HttpSettings http;
    http.tlsCertificate = (dir / "cert.pem").string();
    http.tlsKey = (dir / "key.pem").string();
    ASSERT_TRUE(writeSelfSignedCertificate(http.tlsCertificate, http.tlsKey));
    http.requestTimeoutMilliseconds = 1000;
    TestServer server(*storage, {}, http);
    const auto started = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    };

    // Connected, and never a byte of the handshake.
    RawClient silent(server.port());
    // Handshaken, then a header line every 100 ms.
    RawClient trickle(server.port());
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* tls = SSL_new(context);
    SSL_set_fd(tls, trickle.fd());
    ASSERT_EQ(SSL_connect(tls), 1);
    const std::string line = "GET /quarzo/time?uid=0 HTTP/1.1\r\n";
    ASSERT_GT(SSL_write(tls, line.data(), static_cast<int>(line.size())), 0);
    std::string text;
    for (int i = 0; i < 30 && text.find("\r\n\r\n") == std::string::npos; ++i) {
        const std::string header = "X-Slow: " + std::to_string(i) + "\r\n";
        if (SSL_write(tls, header.data(), static_cast<int>(header.size())) <= 0) {
            break;
        }
        pollfd ready{trickle.fd(), POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char buffer[1024];
            const int n = SSL_read(tls, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    const double replyMs = elapsedMs();
    SSL_free(tls);
    SSL_CTX_free(context);
    EXPECT_EQ(text.rfind("HTTP/1.1 408 Request Timeout\r\n", 0), 0u) << text;
    EXPECT_GE(replyMs, 900);
    EXPECT_LT(replyMs, 2000);

    bool closed = false;
    silent.readUntilClosed(seconds(3), &closed);
    EXPECT_TRUE(closed) << "a handshake that never starts";
    EXPECT_LT(elapsedMs(), 2500);
}

}  // namespace
}  // namespace quarzo::test
