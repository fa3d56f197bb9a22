// Requests written back to back on one connection, before any reply is read: each gets its own
// reply, in order. Every request is tagged by the player it names, and every reply that can
// carry the tag is checked for it.
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BackendTest.h"
#include "RawClient.h"
#include "WireReplies.h"

namespace quarzo::test {
namespace {

// Not run on each backend, because the test reads the stored rows through the sqlite3 library
// directly.
class Pipelining : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        database = TestDatabase::create("sqlite", skip);
        storage = openStorage(database->location(), smallPool());
        HttpSettings http;
        // Up to 50 requests arrive in one burst from one address and each must get a 200, so a
        // rate limit must not get in the way.
        http.requestsPerSecond = 0;
        server = std::make_unique<TestServer>(*storage, ServiceSettings{}, http);
    }

    // Members are destroyed in reverse order, so the server goes before the storage it was given,
    // and the storage before its database. Keep this order.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<TestServer> server;
};

// What request i is, and what its reply must show.
struct Tagged {
    std::string bytes;
    std::int64_t uid;
    enum { QueryUser, Login, Snapshot } kind;
};

// The remainder of i picks the kind, so neighbours always differ: 0 queries, 1 logs in, 2 posts a
// snapshot. A run of 2 has no snapshot, a run of 5 has one, and a run of 50 has 16.
Tagged request(int i, std::int64_t uid, const std::string& device, bool last) {
    // Only the last request asks to close, which is what lets the reader wait for the end of the
    // stream.
    const std::string close = last ? "Connection: close\r\n" : "";
    switch (i % 3) {
        case 0:
            return {fmt::format("GET /quarzo/queryuser?uid={} HTTP/1.1\r\nHost: x\r\n{}\r\n", uid,
                                close),
                    uid, Tagged::QueryUser};
        case 1:
            return {fmt::format("GET /quarzo/login?uid={}&ver=0.1.0&did={}&model=m&width=1&"
                                "height=1 HTTP/1.1\r\nHost: x\r\n{}\r\n",
                                uid, device, close),
                    uid, Tagged::Login};
        default: {
            // The uid is written into both coin and uname, so a stored row shows which body it
            // came from: uid 7 sends coin=7 and uname=tag7.
            const std::string form =
                fmt::format("gem=1&charge_gem=0&coin={}&uname=tag{}&avatar=1&dress=", uid, uid);
            return {
                fmt::format("POST /quarzo/snapshot?uid={} HTTP/1.1\r\nHost: x\r\nContent-Type: "
                            "application/x-www-form-urlencoded\r\nContent-Length: {}\r\n{}\r\n{}",
                            uid, form.size(), close, form),
                uid, Tagged::Snapshot};
        }
    }
}

struct Writing {
    const char* name;
    bool byteByByte;
};

TEST_F(Pipelining, EachRequestGetsItsOwnReplyInOrder) {
    std::vector<std::pair<std::int64_t, std::string>> players;
    for (int i = 0; i < 50; ++i) {
        // Each player has a device of its own, and request i names player i, so a swapped reply
        // shows a wrong uid.
        const std::string device = fmt::format("pipeline-{}", i);
        players.emplace_back(loginNewPlayer(*server, device).first, device);
        ASSERT_GT(players.back().first, 0);
    }
    // A set, because the same players serve all six runs: player 2 posts a snapshot in four of
    // them but must be counted once.
    std::set<std::int64_t> snapshotted;
    for (const int count : {2, 5, 50}) {
        for (const Writing writing : {Writing{"at once", false}, Writing{"byte by byte", true}}) {
            std::vector<Tagged> requests;
            std::string bytes;
            for (int i = 0; i < count; ++i) {
                const auto& [uid, device] = players[static_cast<std::size_t>(i)];
                requests.push_back(request(i, uid, device, i + 1 == count));
                bytes += requests.back().bytes;
                if (requests.back().kind == Tagged::Snapshot) {
                    snapshotted.insert(uid);
                }
            }
            RawClient client(server->port());
            ASSERT_TRUE(client.connected());
            if (writing.byteByByte) {
                // One send call per byte, so the server may see a request line, header or body in
                // pieces.
                for (const char c : bytes) {
                    ASSERT_TRUE(client.send(std::string(1, c)));
                }
            } else {
                ASSERT_TRUE(client.send(bytes));
            }
            bool closed = false;
            std::string text = client.readUntilClosed(std::chrono::seconds(10), &closed);
            EXPECT_TRUE(closed) << "the last request asked to close";
            // Whole replies are taken out of text, and whatever remains is checked after the loop.
            const auto replies = takeReplies(text);
            // The sizes must agree before replies is indexed by request number.
            ASSERT_EQ(replies.size(), requests.size()) << count << " " << writing.name;
            for (std::size_t i = 0; i < requests.size(); ++i) {
                // Exceptions are switched off, so a body that is not JSON gives a discarded value,
                // and the status check can still print it.
                const auto json = nlohmann::json::parse(replies[i].body, nullptr, false);
                ASSERT_EQ(replies[i].status, 200) << i << " " << replies[i].body;
                switch (requests[i].kind) {
                    case Tagged::QueryUser:
                        EXPECT_EQ(json["user"]["uid"], requests[i].uid)
                            << "reply " << i << " of " << count << " " << writing.name;
                        break;
                    case Tagged::Login:
                        EXPECT_EQ(json["uid"], requests[i].uid)
                            << "reply " << i << " of " << count << " " << writing.name;
                        break;
                    case Tagged::Snapshot:
                        // This reply carries no uid, so a mix-up between snapshots only shows in
                        // the database rows read at the end.
                        EXPECT_EQ(replies[i].body, R"({"ret":0})") << "reply " << i;
                        break;
                }
            }
            EXPECT_EQ(text, "") << "bytes past the last reply";
        }
    }
    // Each snapshot was stored from its own body, not a neighbour's.
    EXPECT_EQ(storage->counts().snapshots, static_cast<std::int64_t>(snapshotted.size()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database->location().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    // The condition leaves out players who only logged in or were queried; 16 of the 50 should
    // remain.
    sqlite3_prepare_v2(db, "SELECT uid, coin, uname FROM players WHERE snapshot_at > 0", -1, &rows,
                       nullptr);
    std::set<std::int64_t> stored;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::int64_t uid = sqlite3_column_int64(rows, 0);
        stored.insert(uid);
        EXPECT_EQ(sqlite3_column_int64(rows, 1), uid);
        // The right side is a std::string, so this compares the text and not the pointer. The
        // column text is valid only until the next step.
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                  fmt::format("tag{}", uid));
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // Comparing whole sets catches both a lost snapshot and one stored for a player who sent none.
    EXPECT_EQ(stored, snapshotted);
}

}  // namespace
}  // namespace quarzo::test
