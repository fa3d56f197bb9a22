// The replies, status lines and header fields that clients of the server have always been sent,
// byte for byte where nothing in them changes (the clock does), over a real socket.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendTest.h"
#include "RawClient.h"
#include "WireReplies.h"

namespace quarzo::test {
namespace {

// Gives each test a fresh SQLite database with a storage opened on it. The tests start their own
// servers on that storage, since some need other HTTP settings.
class WireReplies : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        database = TestDatabase::create("sqlite", skip);
        storage = openStorage(database->location(), smallPool());
    }

    // Reads until the server closes the connection, so the request must lead to a close: by ending
    // in CLOSE, or by being one that the server refuses at the transport, such as "garbage".
    std::string exchange(const TestServer& server, const std::string& request) {
        RawClient client(server.port());
        EXPECT_TRUE(client.send(request));
        return client.readUntilClosed(std::chrono::seconds(5));
    }

    // Declared before `storage` because members are destroyed in reverse order: the storage goes
    // first, then the database it was opened on.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

// One row of the table below. With `headOnly`, `reply` is compared with only the start of what was
// received, which leaves room for a body holding the time.
struct Exchange {
    const char* name;
    std::string request;
    std::string reply;  // whole, or only its head when `headOnly`
    bool headOnly = false;
};

// Carries the blank line that ends the head, so it must be the last of a request's header fields.
// Whatever is appended after it is a body or further input.
const char* const CLOSE = "Host: x\r\nConnection: close\r\n\r\n";

TEST_F(WireReplies, EveryPathAnswersAsItAlwaysDid) {
    TestServer server(*storage);
    // Some rows depend on each other or on their bytes. HEAD expects the Content-Length of 40 that
    // the POST row's body has, but no body. The chunked body decodes to "gem", which the error
    // then names. "%74" is "t", so the escaped path is /quarzo/time. In the keep-alive row the
    // first request leaves the connection open, which the Keep-Alive field shows, and the second
    // closes it so that `exchange` can return.
    const std::vector<Exchange> exchanges = {
        {"preflight", std::string("OPTIONS /quarzo/time HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Headers: Content-Type\r\n"
         "Access-Control-Allow-Methods: GET, POST\r\nAccess-Control-Allow-Origin: *\r\n"
         "Connection: close\r\nContent-Length: 0\r\n\r\n"},
        {"unknown path", std::string("GET /nope HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 404 Not Found\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
         "Content-Length: 34\r\nContent-Type: application/json\r\n\r\n"
         R"({"ret":404,"error":"no such path"})"},
        {"wrong method", std::string("POST /quarzo/time HTTP/1.1\r\nContent-Length: 0\r\n") + CLOSE,
         "HTTP/1.1 405 Method Not Allowed\r\nAccess-Control-Allow-Origin: *\r\n"
         "Connection: close\r\nContent-Length: 40\r\nContent-Type: application/json\r\n\r\n"
         R"({"ret":405,"error":"method not allowed"})"},
        {"HEAD has no body", std::string("HEAD /quarzo/time HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 405 Method Not Allowed\r\nAccess-Control-Allow-Origin: *\r\n"
         "Connection: close\r\nContent-Length: 40\r\nContent-Type: application/json\r\n\r\n"},
        {"bad value", std::string("GET /quarzo/queryuser?uid=abc HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 400 Bad Request\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
         "Content-Length: 36\r\nContent-Type: application/json\r\n\r\n"
         R"({"error":"bad value: uid","ret":400})"},
        {"chunked form",
         std::string("POST /quarzo/snapshot?uid=1 HTTP/1.1\r\n") +
             "Transfer-Encoding: chunked\r\n" + CLOSE + "3\r\ngem\r\n0\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
         "Content-Length: 36\r\nContent-Type: application/json\r\n\r\n"
         R"({"error":"bad value: gem","ret":400})"},
        {"escaped path", std::string("GET /quarzo/%74ime?uid=0 HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 200 OK\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
         "Content-Length: 38\r\nContent-Type: application/json\r\n\r\n",
         true},
        {"keep-alive",
         "GET /quarzo/time?uid=0 HTTP/1.1\r\nHost: x\r\n\r\n" +
             std::string("GET /quarzo/time?uid=0 HTTP/1.1\r\n") + CLOSE,
         "HTTP/1.1 200 OK\r\nAccess-Control-Allow-Origin: *\r\nContent-Length: 38\r\n"
         "Content-Type: application/json\r\nKeep-Alive: timeout=5, max=1000\r\n\r\n",
         true},
        {"URI too long",
         "GET /quarzo/time?uid=0&p=" + std::string(9000, 'a') + " HTTP/1.1\r\n" + CLOSE,
         "HTTP/1.1 414 URI Too Long\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n"
         "Content-Length: 29\r\nContent-Type: application/json\r\n\r\n"
         R"({"ret":414,"error":"refused"})"},
    };
    for (const Exchange& e : exchanges) {
        const std::string reply = exchange(server, e.request);
        if (e.headOnly) {
            EXPECT_EQ(reply.substr(0, e.reply.size()), e.reply) << e.name;
            // The time differs on each run, so only the fixed start of the JSON is looked for. In
            // the keep-alive row this is found if either of the two replies has it.
            EXPECT_NE(reply.find(R"({"ret":0,"time":")"), std::string::npos) << e.name;
        } else {
            EXPECT_EQ(reply, e.reply) << e.name;
        }
    }
}

TEST_F(WireReplies, CorsOriginIsTheConfiguredOneOrNone) {
    for (const std::string origin : {"https://play.example", ""}) {
        HttpSettings http;
        http.corsOrigin = origin;
        TestServer server(*storage, {}, http);
        // The extra bytes follow a request that asked to close. Exactly one reply must come back,
        // so they may not be answered as a second request.
        std::string text = exchange(
            server, std::string("GET /quarzo/time?uid=0 HTTP/1.1\r\n") + CLOSE + "garbage\r\n\r\n");
        const auto replies = takeReplies(text);
        ASSERT_EQ(replies.size(), 1u) << origin;
        if (origin.empty()) {
            EXPECT_EQ(replies[0].headers.count("access-control-allow-origin"), 0u);
        } else {
            EXPECT_EQ(replies[0].headers.at("access-control-allow-origin"), origin);
        }
        // The transport's own refusals carry it too.
        std::string refused = exchange(server, "garbage\r\n\r\n");
        const auto refusal = takeReplies(refused);
        ASSERT_EQ(refusal.size(), 1u) << origin;
        EXPECT_EQ(refusal[0].status, 400);
        EXPECT_EQ(refusal[0].headers.count("access-control-allow-origin"),
                  origin.empty() ? 0u : 1u);
    }
}

// Sends the head and the body in two steps. The form is held back until the interim reply has been
// read, so a server that waited silently for the body would fail here.
TEST_F(WireReplies, ABodyAskingToContinueIsToldSoBeforeItIsSent) {
    TestServer server(*storage);
    const auto [uid, did] = loginNewPlayer(server, "device-a");
    const std::string form = "gem=1&charge_gem=0&coin=5&uname=Ace&avatar=1&dress=";
    RawClient client(server.port());
    ASSERT_TRUE(client.send("POST /quarzo/snapshot?uid=" + std::to_string(uid) +
                            " HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                            std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(client.readReplies(1, std::chrono::seconds(5)), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(client.send(form));
    // The interim reply was read above and is not in this text. `takeReplies` would otherwise
    // count it as a reply of its own, since a missing Content-Length is taken as zero.
    std::string text = client.readUntilClosed(std::chrono::seconds(5));
    const auto replies = takeReplies(text);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 200);
    // The status alone does not show that the form was kept, so the stored snapshot is counted as
    // well.
    EXPECT_EQ(storage->counts().snapshots, 1);
}

TEST_F(WireReplies, AFormBodyIsReadUpToTheMaxBody) {
    // A dress of 1,000 quoted items is 4 KiB of JSON and 10 KiB percent-encoded: within
    // --max-body (16 KiB), it is stored (the library before refused forms over 8 KiB with 413).
    std::string dress = "[";
    // The first item takes 3 characters and the other 999 take 4 with their comma: 3 + 3,996, plus
    // two brackets, gives 4,001. With each quote, comma and bracket percent-encoded to three
    // characters, it becomes 10,003.
    for (int i = 0; i < 1000; ++i) {
        dress += (i == 0 ? "\"" : ",\"") + std::string(1, static_cast<char>('a' + i % 26)) + "\"";
    }
    dress += "]";
    ASSERT_LE(dress.size(), 8192u);
    TestServer server(*storage);
    const auto [uid, did] = loginNewPlayer(server, "device-a");
    const Params form = {{"gem", "1"},   {"charge_gem", "0"}, {"coin", "5"},
                         {"uname", "A"}, {"avatar", "1"},     {"dress", dress}};
    // These two checks hold the test to its purpose: the encoded form must lie above 8 KiB and
    // below the default maximum body. If that default is lowered under the form's size, the test
    // stops here instead of failing on the status.
    ASSERT_GT(encodeParams(form).size(), 8192u);
    ASSERT_LT(encodeParams(form).size(), HttpSettings{}.maxBodyBytes);
    const Reply stored = server.post("/snapshot", {{"uid", std::to_string(uid)}}, form);
    EXPECT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(storage->counts().snapshots, 1);
}

}  // namespace
}  // namespace quarzo::test
