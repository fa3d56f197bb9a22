// How many connections the server holds: ten thousand idle keep-alive ones from a load process
// spread over 127.0.0.0/8, a cap per client address, and what a low file limit (ulimit -n)
// makes of it: a cap it announces, connections past it closed at once, no busy loop when the
// files run out anyway, and service again once clients leave.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "RawClient.h"
#include "WireReplies.h"

namespace quarzo::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class ConnectionCap : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        database = TestDatabase::create("sqlite", skip);
        storage = openStorage(database->location(), smallPool());
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

const std::string TIME_REQUEST = "GET /quarzo/time?uid=0 HTTP/1.1\r\nHost: x\r\n\r\n";

int statusOfOneRequest(RawClient& client) {
    if (!client.send(TIME_REQUEST)) {
        return 0;
    }
    std::string text = client.readReplies(1, seconds(5));
    const auto replies = takeReplies(text);
    return replies.empty() ? 0 : replies[0].status;
}

// Keeps asking until the server answers 200 (it frees connections as it notices them close),
// for at most five seconds.
bool answersAgain(int port) {
    const auto giveUp = std::chrono::steady_clock::now() + seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        RawClient client(port);
        if (client.connected() && statusOfOneRequest(client) == 200) {
            return true;
        }
    }
    return false;
}

TEST_F(ConnectionCap, TenThousandIdleKeepAliveConnectionsAreHeld) {
    constexpr std::size_t WANTED = 10'000;
    // This process holds the server's side of every connection; the load process raises its own.
    const std::size_t limit = raiseOwnFileLimit(WANTED + 1'000);
    ASSERT_GE(limit, WANTED + 500)
        << "ulimit -n allows " << limit << " files: raise the hard limit to run this test";
    HttpSettings http;
    http.keepAliveSeconds = 60;  // idle throughout, however slow the machine
    TestServer server(*storage, {}, http);
    ChildProcess load(
        QUARZO_CONNECTION_LOAD_BINARY,
        {"--mode", "idle", "--port", std::to_string(server.port()), "--connections",
         std::to_string(WANTED), "--addresses", "200", "--seconds", "60", "--hold-seconds", "60"});
    const auto held = load.lineStartingWith("held ", seconds(90));
    ASSERT_TRUE(held) << load.output();
    EXPECT_EQ(intField(fieldsOf(*held), "ok"), static_cast<int>(WANTED)) << *held;
    EXPECT_GE(server.openConnections(), WANTED);

    // Everyone else is still served at once.
    const auto started = std::chrono::steady_clock::now();
    RawClient probe(server.port());
    EXPECT_EQ(statusOfOneRequest(probe), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(1));

    // Every idle connection was kept: each answers a second request.
    load.writeLine("again");
    const auto again = load.lineStartingWith("again ", seconds(90));
    ASSERT_TRUE(again) << load.output();
    EXPECT_EQ(intField(fieldsOf(*again), "ok"), static_cast<int>(WANTED)) << *again;
    std::cout << *held << "\n" << *again << "\n";
    load.closeInput();
    EXPECT_EQ(load.wait(seconds(30)), 0);
}

TEST_F(ConnectionCap, EachClientAddressHoldsAtMostItsShare) {
    HttpSettings http;
    http.connectionsPerAddress = 3;
    TestServer server(*storage, {}, http);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port(), "127.0.9.9"));
        EXPECT_EQ(statusOfOneRequest(*held.back()), 200) << "connection " << i;
    }
    RawClient extra(server.port(), "127.0.9.9");
    ASSERT_TRUE(extra.connected());
    bool closed = false;
    std::string text = extra.readUntilClosed(seconds(5), &closed);
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 429);
    EXPECT_EQ(replies[0].body, R"({"ret":429,"error":"too many connections"})");
    EXPECT_EQ(replies[0].headers.at("access-control-allow-origin"), "*");
    EXPECT_TRUE(closed);

    RawClient neighbour(server.port(), "127.0.9.10");
    EXPECT_EQ(statusOfOneRequest(neighbour), 200) << "another address has a share of its own";
    // A place that frees up is the address's again.
    held.pop_back();
    const auto giveUp = std::chrono::steady_clock::now() + seconds(5);
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < giveUp) {
        RawClient again(server.port(), "127.0.9.9");
        status = statusOfOneRequest(again);
    }
    EXPECT_EQ(status, 200);
}

// The server as a child process under a file limit of its own.
struct LimitedServer {
    LimitedServer(const std::string& db, std::size_t fileLimit,
                  const std::vector<std::string>& extra)
        : process(QUARZO_SERVER_BINARY, arguments(db, extra), fileLimit) {
        const auto listening = process.lineStartingWith("quarzo-server: listening", seconds(20));
        if (listening) {
            const char* at = std::strstr(listening->c_str(), "127.0.0.1:");
            port = at != nullptr ? std::atoi(at + std::strlen("127.0.0.1:")) : 0;
        }
        capacity = process.lineStartingWith("quarzo-server: up to", seconds(5)).value_or("");
    }

    static std::vector<std::string> arguments(const std::string& db,
                                              const std::vector<std::string>& extra) {
        std::vector<std::string> all = {
            "--port", "0", "--db", db, "--threads", "8", "--no-access-log", "--rate-limit", "0"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }

    int stop() {
        kill(process.pid(), SIGTERM);
        return process.wait(seconds(20));
    }

    ChildProcess process;
    int port = 0;
    std::string capacity;
};

TEST_F(ConnectionCap, UnderALowFileLimitTheServerCapsConnectionsAndSaysSo) {
    // 128 files, less those kept for 8 workers' databases and the server itself, leave 32.
    LimitedServer server(database->location(), 128, {});
    ASSERT_GT(server.port, 0) << server.process.output();
    EXPECT_EQ(server.capacity,
              "quarzo-server: up to 32 connections (file limit 128), 100 per client address");
    ChildProcess load(QUARZO_CONNECTION_LOAD_BINARY,
                      {"--mode", "idle", "--port", std::to_string(server.port), "--connections",
                       "60", "--addresses", "10", "--seconds", "10", "--hold-seconds", "30"});
    const auto held = load.lineStartingWith("held ", seconds(20));
    ASSERT_TRUE(held) << load.output();
    const auto fields = fieldsOf(*held);
    EXPECT_EQ(intField(fields, "ok"), 32) << *held;
    // Past the cap a connection is closed at once, not left waiting in the backlog.
    EXPECT_EQ(intField(fields, "closed"), 28) << *held;
    EXPECT_LT(intField(fields, "ms"), 5000) << *held;
    load.closeInput();
    EXPECT_EQ(load.wait(seconds(10)), 0);
    EXPECT_TRUE(answersAgain(server.port));
    EXPECT_EQ(server.stop(), 0) << server.process.output();
}

TEST_F(ConnectionCap, OutOfFilesTheServerWaitsInsteadOfSpinningAndRecovers) {
    // A cap above what the files allow: accepting runs out of files.
    constexpr std::size_t FILE_LIMIT = 128;
    LimitedServer server(database->location(), FILE_LIMIT, {"--max-connections", "1000"});
    ASSERT_GT(server.port, 0) << server.process.output();
    const double cpuBefore = server.process.cpuSeconds();
    ChildProcess load(QUARZO_CONNECTION_LOAD_BINARY,
                      {"--mode", "idle", "--port", std::to_string(server.port), "--connections",
                       "200", "--addresses", "10", "--seconds", "3", "--hold-seconds", "30"});
    const auto held = load.lineStartingWith("held ", seconds(20));
    ASSERT_TRUE(held) << load.output();
    const double cpu = server.process.cpuSeconds() - cpuBefore;
    EXPECT_GT(intField(fieldsOf(*held), "ok"), 0) << *held;
    EXPECT_LT(intField(fieldsOf(*held), "ok"), 200) << "the file limit did not bite: " << *held;
    // Three seconds of clients waiting on a server out of files: a retry loop without a pause
    // would burn a core all that time.
    EXPECT_LT(cpu, 1.0) << "CPU seconds while out of files";
    // Out of files for its clients, the server still keeps some for itself (its database,
    // its log, the runtime): the clients leaving must not need one it no longer has.
    EXPECT_LE(server.process.openFiles(), FILE_LIMIT - 8) << "files open while out of them";
    load.closeInput();
    EXPECT_EQ(load.wait(seconds(10)), 0);
    EXPECT_TRUE(answersAgain(server.port));
    EXPECT_EQ(server.stop(), 0) << server.process.output();
    EXPECT_NE(server.process.output().find("cannot accept a connection"), std::string::npos)
        << server.process.output();
}

}  // namespace
}  // namespace quarzo::test
