// Every path of the game protocol over real HTTP, on both storage backends.
#include <climits>
#include <future>
#include <set>

#include "BackendTest.h"
#include "common/DateTime.h"

namespace quarzo::test {
namespace {

// Adds nothing to BackendTest, which supplies `server` and `storage`. It gives the TEST_P cases a
// suite name of their own, which the instantiation after them needs.
class Protocol : public BackendTest {};

// Tests pass uid 0 to ask for a new player and a positive uid to claim an existing one. `did`
// carries the device's own text here, while the `did` in a reply is a number the server hands out.
Params loginParams(std::int64_t uid, const std::string& device) {
    return {{"uid", std::to_string(uid)}, {"ver", "0.1.0"},  {"did", device},
            {"model", "Pixel 7"},         {"width", "1080"}, {"height", "2400"}};
}

TEST_P(Protocol, LoginGivesEachNewPlayerFreshIdentity) {
    const Reply first = server->get("/login", loginParams(0, "device-a"));
    const Reply second = server->get("/login", loginParams(0, "device-b"));
    for (const Reply* reply : {&first, &second}) {
        ASSERT_EQ(reply->status, 200) << reply->body;
        EXPECT_EQ(reply->json["ret"], 0);
        EXPECT_GT(reply->json["uid"].get<std::int64_t>(), 0);
        // The id is read as 64 bits and then compared, so one too large for a signed 32-bit
        // integer fails here instead of being cut down to a value that looks valid.
        EXPECT_LE(reply->json["uid"].get<std::int64_t>(), INT32_MAX);
        EXPECT_GT(reply->json["did"].get<std::int64_t>(), 0);
        EXPECT_LE(reply->json["did"].get<std::int64_t>(), INT32_MAX);
        // Unset login flags stay out of the reply.
        for (const char* key : {"lver", "fu", "showrank", "pushls", "pushprmd"}) {
            EXPECT_FALSE(reply->json.contains(key)) << key;
        }
    }
    EXPECT_NE(first.json["uid"], second.json["uid"]);
    EXPECT_EQ(storage->counts().players, 2);
}

TEST_P(Protocol, LoginOfKnownUidChecksItsDevice) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    ASSERT_GT(uid, 0);

    // The same uid with the same device must give back both numbers unchanged. The player count at
    // the end covers this login and the refused one together: neither may add a player.
    const Reply again = server->get("/login", loginParams(uid, "device-a"));
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json["uid"], uid);
    EXPECT_EQ(again.json["did"], did);

    const Reply other = server->get("/login", loginParams(uid, "device-b"));
    EXPECT_EQ(other.status, 403);
    // A reply without `ret` falls back to 0 and so fails this check too. The refusal has to carry
    // a non-zero code, not merely lack a success code.
    EXPECT_NE(other.json.value("ret", 0), 0);
    EXPECT_FALSE(other.json.contains("uid"));
    EXPECT_EQ(storage->counts().players, 1);
}

TEST_P(Protocol, LoginWithUidThisServerNeverGaveStartsNewPlayer) {
    // An unknown uid is treated unlike a known uid on the wrong device: it is answered 200 with a
    // new identity, not 403. The uid sent is not adopted, so the reply must name another.
    const Reply reply = server->get("/login", loginParams(424242, "device-a"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_NE(reply.json["uid"], 424242);
    EXPECT_EQ(storage->counts().players, 1);
}

TEST_P(Protocol, QueryUserAnswersUserObjectForKnownPlayersOnly) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    const Reply reply = server->get("/queryuser", {{"uid", std::to_string(uid)}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto& user = reply.json["user"];
    ASSERT_TRUE(user.is_object());
    // A player who has only logged in already has a time here, and it must be in the format
    // DateTime reads, not empty or null.
    EXPECT_TRUE(DateTime::parse(user["luckyshot_time"].get<std::string>()).has_value());
    EXPECT_EQ(user["luckyshot_fail_days"], 0);

    // Reading never creates a player: uid 0, which starts one at login, is just unknown here. The
    // case of 999 relies on the single login above not having been given that number.
    for (const char* unknown : {"0", "999"}) {
        const Reply missing = server->get("/queryuser", {{"uid", unknown}});
        EXPECT_EQ(missing.status, 404);
        EXPECT_FALSE(missing.json.contains("user"));
    }
}

TEST_P(Protocol, SnapshotStoresProfileThatLeaderboardsShow) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    // These fields travel as the form body, while the uid goes in the query. `dress` is JSON
    // carried as the text of one field.
    const Params form = {{"gem", "5"},       {"charge_gem", "0"}, {"coin", "1234"},
                         {"uname", "Ace 7"}, {"avatar", "4"},     {"dress", R"({"balls":[1,2]})"}};
    const Reply stored = server->post("/snapshot", {{"uid", std::to_string(uid)}}, form);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(stored.json["ret"], 0);
    EXPECT_EQ(storage->counts().snapshots, 1);

    // A board lists players by their games, so the profile needs one ranked game before it can
    // show up. The game's level must be the 9901 asked for below.
    ASSERT_EQ(server->get("/report_level", gameParams(uid, 30, utcTextAgo(60))).status, 200);
    const Reply ranks =
        server->get("/queryrank", {{"uid", "0"}, {"ver", "0.1.0"}, {"l", "9901"}, {"day", "7"}});
    ASSERT_EQ(ranks.status, 200) << ranks.body;
    ASSERT_EQ(ranks.json["ranks"].size(), 1u);
    EXPECT_EQ(ranks.json["ranks"][0]["uname"], "Ace 7");
    // The avatar was sent as the text "4" and must come back as a number.
    EXPECT_EQ(ranks.json["ranks"][0]["avatar"], 4);

    // The form is the one accepted above, so only the uid can be the cause of the 404.
    const Reply unknown = server->post("/snapshot", {{"uid", "999"}}, form);
    EXPECT_EQ(unknown.status, 404);
}

TEST_P(Protocol, BookingPollAndClockAnswerJson) {
    const Reply poll = server->get("/booking", {{"uid", "0"}});
    ASSERT_EQ(poll.status, 200);
    EXPECT_EQ(poll.json["ret"], 0);

    // Reading the clock on both sides of the request brackets the answer without a fixed
    // tolerance. If it reads 100 before and 101 after, the server may say 100 or 101 and nothing
    // else.
    const std::int64_t before = DateTime::utcNow().toUnixSeconds();
    const Reply clock = server->get("/time", {{"uid", "0"}});
    const std::int64_t after = DateTime::utcNow().toUnixSeconds();
    ASSERT_EQ(clock.status, 200);
    const auto time = DateTime::parse(clock.json["time"].get<std::string>());
    ASSERT_TRUE(time.has_value()) << clock.body;
    EXPECT_GE(time->toUnixSeconds(), before);
    EXPECT_LE(time->toUnixSeconds(), after);
}

TEST_P(Protocol, GameReportIsStoredOnceWhateverTheRetries) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    // Kept in a variable so that the retry sends exactly the same row. Building it again could
    // fall in the next second, and with another time it would count as another game.
    const Params game = gameParams(uid, 30, utcTextAgo(60));
    const Reply first = server->get("/report_level", game);
    ASSERT_EQ(first.status, 200) << first.body;
    const auto id = first.json["id_in_server"].get<std::int64_t>();
    EXPECT_GT(id, 0);

    // A lost reply makes the game send the same row again.
    const Reply retry = server->get("/report_level", game);
    ASSERT_EQ(retry.status, 200);
    EXPECT_EQ(retry.json["id_in_server"], id);
    EXPECT_EQ(storage->counts().games, 1);

    // Player and score are the same as before and only the time differs, which is enough to make
    // this a second game.
    const Reply later = server->get("/report_level", gameParams(uid, 30, utcTextAgo(30)));
    ASSERT_EQ(later.status, 200);
    EXPECT_NE(later.json["id_in_server"], id);
    EXPECT_EQ(storage->counts().games, 2);
}

TEST_P(Protocol, GameReportForUnknownUidIsRefused) {
    // Unlike a login, a report never starts a player: the unknown uid is refused and nothing is
    // stored.
    const Reply reply = server->get("/report_level", gameParams(777, 30, utcTextAgo(60)));
    EXPECT_EQ(reply.status, 403);
    EXPECT_FALSE(reply.json.contains("id_in_server"));
    EXPECT_EQ(storage->counts().games, 0);
}

TEST_P(Protocol, LedgerRowIsStoredOnceAndNeedsItsOwnDevice) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    const Reply first = server->get("/report_booking", bookingParams(uid, did, 7));
    ASSERT_EQ(first.status, 200) << first.body;
    const auto id = first.json["id_in_server"].get<std::int64_t>();
    EXPECT_GT(id, 0);
    // Sending 7 again returns the first row's id, while 8 makes a new row. These are the two
    // bookings counted at the end.
    EXPECT_EQ(server->get("/report_booking", bookingParams(uid, did, 7)).json["id_in_server"], id);
    EXPECT_NE(server->get("/report_booking", bookingParams(uid, did, 8)).json["id_in_server"], id);

    const auto [otherUid, otherDid] = loginNewPlayer(*server, "device-b");
    // Nothing here requires two players to have different device numbers. If both got 5, the wrong
    // one becomes 6, so the value differs from `did` in either case.
    const std::int64_t wrongDid = otherDid != did ? otherDid : did + 1;
    // One row pairs a real uid with a wrong device, the other an unknown uid with a real device.
    // Both use the unused number 9, so neither can be answered as a retry of a stored row.
    for (const Params& forged : {bookingParams(uid, wrongDid, 9), bookingParams(999, did, 9)}) {
        const Reply refused = server->get("/report_booking", forged);
        EXPECT_EQ(refused.status, 403);
        EXPECT_FALSE(refused.json.contains("id_in_server"));
    }
    EXPECT_EQ(storage->counts().bookings, 2);
    EXPECT_EQ(storage->counts().flaggedBookings, 0);
}

TEST_P(Protocol, LedgerRowFailingItsChecksumIsStoredFlagged) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    const Params good = bookingParams(uid, did, 1);
    std::string lowerSum;
    // Copies the row's own checksum in lower case. It spells the same digest, so a flag on that
    // case shows the letters are compared as written.
    for (const auto& [key, value] : good) {
        if (key == "sum") {
            for (const char c : value) {
                lowerSum.push_back(static_cast<char>(std::tolower(c)));
            }
        }
    }
    const Params cases[] = {
        with(good, "delta", "51"),    // amounts changed after the checksum was made
        with(good, "sum", lowerSum),  // the game writes upper-case hex
        with(good, "sum", "0"),
        with(good, "event", "999"),  // an event this server cannot name
        with(good, "type", "7"),
    };
    // All the cases derive from one row and would otherwise share its id and pass for retries.
    // They get 100 to 104 instead. The id is not part of the checksum text, so changing it adds no
    // mismatch of its own.
    std::int64_t localId = 100;
    for (const Params& row : cases) {
        const Reply reply =
            server->get("/report_booking", with(row, "id", std::to_string(localId++)));
        // A flagged row is answered like a good one, with 200 and an id. The flag is visible only
        // in storage.
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_GT(reply.json["id_in_server"].get<std::int64_t>(), 0);
    }
    EXPECT_EQ(storage->counts().bookings, 5);
    EXPECT_EQ(storage->counts().flaggedBookings, 5);
}

TEST_P(Protocol, ImplausibleGamesAreStoredFlaggedAndNeverRanked) {
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    // A negative age gives a time ahead of now, here by one day.
    const std::string future = utcTextAgo(-86400);
    // Each case changes a plausible game of score 30 (10 goals of 14 shots).
    const Params cases[] = {
        {{"shoot", "9"}},                 // more goals than shots
        {{"score", "31"}},                // above 3 x goal
        {{"score", "19"}},                // below 2 x goal
        {{"starttime", utcTextAgo(10)}},  // ends before it starts
        {{"starttimelocal", utcTextAgo(10)}},
        {{"endtime", future}, {"endtimelocal", future}},  // ends after the server's clock
        {{"level", "42"}},                                // no such mode
        // A game the app was closed in: never finished, its end still the client's default.
        {{"pass", "0"},
         {"score", "0"},
         {"goal", "0"},
         {"endtime", "0001-01-01 00:00:00"},
         {"endtimelocal", "0001-01-01 00:00:00"}},
    };
    int n = 0;
    for (const Params& changes : cases) {
        // Each game is based on a time of its own, 1000, 1100, 1200 seconds ago and so on, so that
        // none is taken for a retry of another. All of them lie well before the 10 seconds ago
        // used by the disordered cases: the fourth, based 1300 seconds back, then starts after its
        // end.
        Params row = gameParams(uid, 30, utcTextAgo(1000 + 100 * n++));
        // The changes go on top of a plausible row one by one, so a case may replace several
        // fields and leave the rest believable.
        for (const auto& [key, value] : changes) {
            row = with(row, key, value);
        }
        const Reply reply = server->get("/report_level", row);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_GT(reply.json["id_in_server"].get<std::int64_t>(), 0);
    }
    EXPECT_EQ(storage->counts().games, 8);
    EXPECT_EQ(storage->counts().flaggedGames, 8);
    // Level 42 is asked for as well, because the game with that level would be missing from board
    // 9901 even if flags were ignored.
    for (const char* level : {"9901", "42"}) {
        const Reply ranks =
            server->get("/queryrank", {{"uid", "0"}, {"ver", "1"}, {"l", level}, {"day", "30"}});
        ASSERT_EQ(ranks.status, 200);
        EXPECT_TRUE(ranks.json["ranks"].empty()) << ranks.body;
    }
}

TEST_P(Protocol, ConcurrentUploadsAreEachStoredOnce) {
    // The lambda below copies both names by initialiser, since C++17 does not let a lambda capture
    // a structured binding directly.
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    constexpr int CLIENTS = 8;
    constexpr int ROWS = 40;
    // Each client sends its rows twice, as a client whose replies were lost would.
    auto upload = [&, uid = uid, did = did](int client) {
        std::vector<std::int64_t> ids;
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 1; row <= ROWS; ++row) {
                // The client number keeps the rows apart: client 0 sends 1 to 40 and client 7
                // sends 7001 to 7040. ROWS must not exceed 1000, or clients would send each
                // other's rows.
                const Reply reply =
                    server->get("/report_booking", bookingParams(uid, did, client * 1000 + row));
                // A failed request is recorded as 0 and reported later by the main thread. Pushing
                // something every time also keeps the second pass exactly ROWS places behind the
                // first.
                ids.push_back(reply.status == 200 ? reply.json.value("id_in_server", 0) : 0);
            }
        }
        return ids;
    };
    std::vector<std::future<std::vector<std::int64_t>>> clients;
    for (int client = 0; client < CLIENTS; ++client) {
        // The launch policy matters: by default the call may be put off until get(), and the
        // uploads would then run one after another.
        clients.push_back(std::async(std::launch::async, upload, client));
    }
    std::set<std::int64_t> distinct;
    for (auto& client : clients) {
        const auto ids = client.get();
        // Places 0 to 39 hold the first pass and 40 to 79 the retries, so row 3 is compared with
        // place 43.
        for (int row = 0; row < ROWS; ++row) {
            EXPECT_GT(ids[row], 0);
            EXPECT_EQ(ids[row], ids[row + ROWS]) << "a retry got another id";
            distinct.insert(ids[row]);
        }
    }
    // 8 clients with 40 rows each must yield 320 different ids. Fewer would mean that two rows
    // were given the same one.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(CLIENTS * ROWS));
    EXPECT_EQ(storage->counts().bookings, CLIENTS * ROWS);
}

TEST_P(Protocol, UnknownPathsAndMethodsAreRefused) {
    EXPECT_EQ(server->get("/nothing", {{"uid", "0"}}).status, 404);
    EXPECT_EQ(server->getRaw("/time?uid=0").status, 404);  // outside the prefix
    // A known path with the wrong method gives 405, which sets it apart from the 404 of a path
    // that does not exist.
    EXPECT_EQ(server->post("/time", {{"uid", "0"}}, {}).status, 405);
    EXPECT_EQ(server->get("/snapshot", {{"uid", "0"}}).status, 405);
}

// TEST_P cases run only once their suite is instantiated, so this has to stay for the tests above
// to run at all.
QUARZO_ON_EVERY_BACKEND(Protocol);

TEST(LoginSettings, ConfiguredFlagsReachTheReply) {
    std::string skip;
    auto db = TestDatabase::create("sqlite", skip);
    // The server uses the storage by reference and the storage opens the database's location.
    // Declared in this order, they are destroyed in reverse, each before what it depends on.
    auto storage = openStorage(db->location(), smallPool());
    ServiceSettings settings;
    settings.login.latestVersion = "1.2.0";
    settings.login.forceUpdate = 1;
    settings.login.showRank = 1;
    // Zero is a configured value and must still be sent, unlike a flag left unset, which stays out
    // of the reply.
    settings.login.pushLuckyShot = 0;
    settings.login.pushPyramid = 2;
    TestServer server(*storage, settings);
    const Reply reply = server.get("/login", loginParams(0, "device-a"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["lver"], "1.2.0");
    EXPECT_EQ(reply.json["fu"], 1);
    EXPECT_EQ(reply.json["showrank"], 1);
    EXPECT_EQ(reply.json["pushls"], 0);
    EXPECT_EQ(reply.json["pushprmd"], 2);
}

}  // namespace
}  // namespace quarzo::test
