// Session credentials on every write path, key rotation, the key file, account recovery, the
// rate limit per credential and what the access log leaves out.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "GameRequestHandler.h"
#include "LedgerChecks.h"
#include "SessionCredentials.h"
#include "common/DateTime.h"

namespace quarzo::test {
namespace {

// In seconds. Long beside the run of a case, so a credential issued at now() stays valid to its
// end; expired ones are made by issuing them in the past.
constexpr std::int64_t LIFETIME = 3600;

// A server whose credentials are signed with `key` (and accept `previous`), on a clock that a
// case may move forward.
class Credentials : public BackendTest {
  protected:
    // The clock reads `offset` on each call, so a change reaches a server that is already running.
    // Sharing `signer` with the server lets a case check the server's credentials and issue ones
    // that the server accepts as its own.
    ServiceSettings serviceSettings() override {
        ServiceSettings settings = BackendTest::serviceSettings();
        settings.clock = [this] { return DateTime::utcNow().toUnixSeconds() + offset.load(); };
        settings.credentials = signer;
        return settings;
    }

    // The same sum as the server's clock, so credentials issued by a case and those issued by the
    // server are on one time scale.
    std::int64_t now() const { return DateTime::utcNow().toUnixSeconds() + offset.load(); }

    // What a login gave back. A field the reply lacks stays 0 or empty, so cases that depend on
    // one check it.
    struct Player {
        std::int64_t uid = 0;
        std::int64_t did = 0;
        std::string tok;
    };

    // Logs in over HTTP. With uid 0 the server makes a new player for the device; with another uid
    // the device asks to be let in as that player. A refused login is recorded as a failure but
    // still returns, since a function with a result cannot use ASSERT.
    Player login(const std::string& device, std::int64_t uid = 0) {
        const Reply reply = server->get("/login", {{"uid", std::to_string(uid)},
                                                   {"ver", "0.1.0"},
                                                   {"did", device},
                                                   {"model", "test"},
                                                   {"width", "720"},
                                                   {"height", "1280"}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return {reply.json.value("uid", std::int64_t{0}), reply.json.value("did", std::int64_t{0}),
                reply.json.value("tok", std::string())};
    }

    // Only the coins vary, so they tell which of several snapshots is the stored one. The recovery
    // case compares the other values with its restored profile, so a change here needs one there.
    static Params snapshotForm(std::int64_t coin) {
        return {{"gem", "3"},        {"charge_gem", "0"}, {"coin", std::to_string(coin)},
                {"uname", "Keeper"}, {"avatar", "4"},     {"dress", "{\"1\":[1,3]}"}};
    }

    // Must stay above `signer`: members are initialised in the order of their declaration, and the
    // signer is built from the keys. The empty second key means there is no previous one.
    SessionKeys keys{SessionKeys::randomKey(), ""};
    std::shared_ptr<const SessionCredentials> signer =
        std::make_shared<SessionCredentials>(keys, LIFETIME);
    // Atomic because the clock may be read on the server's threads while a case changes it.
    std::atomic<std::int64_t> offset{0};
};

TEST_P(Credentials, LoginReplyCarriesACredentialOfItsUidBesideTheOldKeys) {
    const Reply reply = server->get("/login", {{"uid", "0"},
                                               {"ver", "0.1.0"},
                                               {"did", "device-a"},
                                               {"model", "test"},
                                               {"width", "720"},
                                               {"height", "1280"}});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json.value("ret", -1), 0);
    EXPECT_GT(reply.json.value("uid", 0), 0);
    EXPECT_GT(reply.json.value("did", 0), 0);
    SessionClaims claims;
    // Checked with the server's own signer instead of being taken apart as text. The assertion
    // stops the case here, since the claims mean nothing unless the check succeeds.
    ASSERT_EQ(signer->check(reply.json.value("tok", std::string()), now(), claims),
              CredentialCheck::Valid);
    EXPECT_EQ(claims.uid, reply.json.value("uid", 0));
    EXPECT_EQ(claims.deviceId, reply.json.value("did", 0));
    // The credential was issued a little before now() is read here; five seconds of tolerance
    // cover the request in between.
    EXPECT_NEAR(static_cast<double>(claims.expiresAt), static_cast<double>(now() + LIFETIME), 5);
}

// What each write path does with each kind of credential.
enum class Kind { Missing, Valid, Forged, OtherKey, Expired, ForeignPlayer, ForeignDevice };

// Completes the phrase "with a ... credential" in failure messages. The switch has no default, so
// a compiler can warn when a new Kind is left out.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Missing:
            return "missing";
        case Kind::Valid:
            return "valid";
        case Kind::Forged:
            return "forged";
        case Kind::OtherKey:
            return "signed by another key";
        case Kind::Expired:
            return "expired";
        case Kind::ForeignPlayer:
            return "another player's";
        case Kind::ForeignDevice:
            return "for another device";
    }
    return "?";
}

// Sends 28 writes, four paths with seven kinds of credential each, and compares the status and the
// rows added. A bad credential is worse than none: /report_level keeps a game that comes without
// one, flagged, but refuses the same game with a forged one.
TEST_P(Credentials, EveryWritePathTakesOnlyItsOwnersValidCredential) {
    const Player a = login("device-a");
    const Player b = login("device-b");
    ASSERT_FALSE(a.tok.empty());
    // Makes the credential for one kind. An empty optional means that the request has no "tok"
    // parameter at all, which is not the same as one with an empty value.
    auto credentialOf = [&](Kind kind) -> std::optional<std::string> {
        switch (kind) {
            case Kind::Missing:
                return std::nullopt;
            case Kind::Valid:
                return a.tok;
            case Kind::Forged: {
                std::string forged = a.tok;
                // Changes the last character of the signature to one that surely differs, and
                // keeps the length, so only the signature check can catch it.
                forged.back() = forged.back() == '0' ? '1' : '0';
                return forged;
            }
            case Kind::OtherKey:
                // The same uid, device and time as a valid one; nothing but the key differs.
                return SessionCredentials(SessionKeys(SessionKeys::randomKey(), ""), LIFETIME)
                    .issue(a.uid, a.did, now());
            case Kind::Expired:
                // Properly signed, but issued 3601 seconds ago with a lifetime of 3600, so it ran
                // out one second ago.
                return signer->issue(a.uid, a.did, now() - LIFETIME - 1);
            case Kind::ForeignPlayer:
                // Valid in itself, but it belongs to b while the request names a's uid.
                return b.tok;
            case Kind::ForeignDevice:
                // Signed with the server's key for the right uid, so only a comparison of the
                // device id can refuse it.
                return signer->issue(a.uid, a.did + 1, now());
        }
        return std::nullopt;
    };
    auto withCredential = [](Params params, const std::optional<std::string>& tok) {
        if (tok) {
            params.emplace_back("tok", *tok);
        }
        return params;
    };

    // One row of the table: how to send the write, and what to expect without a credential and
    // with a valid one. The other five kinds need no columns, because they have the same result on
    // each path.
    struct Path {
        const char* name;
        // Sends the write once; `serial` keeps each sent row apart from the others.
        std::function<Reply(const std::optional<std::string>&, int serial)> send;
        int statusWithout;  // no credential at all
        RowCounts storedWithout;
        RowCounts storedValid;
    };
    const Path paths[] = {
        {"/snapshot",
         [&](const std::optional<std::string>& tok, int serial) {
             return server->post("/snapshot", withCredential({{"uid", std::to_string(a.uid)}}, tok),
                                 snapshotForm(100 + serial));
         },
         403, RowCounts{}, RowCounts{.snapshots = 1}},
        {"/report_level",
         [&](const std::optional<std::string>& tok, int serial) {
             // The serial moves the time of the game: this path gets serials 8 to 14, so its games
             // lie 68 to 74 seconds back.
             return server->get(
                 "/report_level",
                 withCredential(gameParams(a.uid, 30, utcTextAgo(60 + serial)), tok));
         },
         200, RowCounts{.games = 1, .flaggedGames = 1}, RowCounts{.games = 1}},
        {"/report_booking",
         [&](const std::optional<std::string>& tok, int serial) {
             // The request carries the device id from a's login. That is why the table expects a
             // booking without a credential to be stored and not flagged, unlike a game.
             return server->get("/report_booking",
                                withCredential(bookingParams(a.uid, a.did, 1 + serial), tok));
         },
         200, RowCounts{.bookings = 1}, RowCounts{.bookings = 1}},
        {"/recovery_code",
         [&](const std::optional<std::string>& tok, int) {
             return server->get("/recovery_code",
                                withCredential({{"uid", std::to_string(a.uid)}}, tok));
         },
         403, RowCounts{}, RowCounts{}},
    };
    // Runs on over all paths and does not restart with each, so no two of the 28 writes share a
    // serial.
    int serial = 0;
    for (const Path& path : paths) {
        for (const Kind kind : {Kind::Missing, Kind::Valid, Kind::Forged, Kind::OtherKey,
                                Kind::Expired, Kind::ForeignPlayer, Kind::ForeignDevice}) {
            const std::string what =
                std::string(path.name) + " with a " + kindName(kind) + " credential";
            // Counts are compared as differences, because the two logins and the earlier writes
            // have already left rows in the same database.
            const RowCounts before = storage->counts();
            const Reply reply = path.send(credentialOf(kind), ++serial);
            const RowCounts after = storage->counts();
            // Filled by position, so the order has to follow the fields of RowCounts; a field
            // added in the middle there would shift the values here.
            const RowCounts added{after.players - before.players,
                                  after.games - before.games,
                                  after.flaggedGames - before.flaggedGames,
                                  after.bookings - before.bookings,
                                  after.flaggedBookings - before.flaggedBookings,
                                  after.snapshots - before.snapshots};
            RowCounts expected{};
            // The expectation for the five bad kinds: 403 and no new row. The branches below
            // replace it for the two other kinds.
            int status = 403;
            if (kind == Kind::Missing) {
                status = path.statusWithout;
                expected = path.storedWithout;
            } else if (kind == Kind::Valid) {
                status = 200;
                expected = path.storedValid;
            }
            EXPECT_EQ(reply.status, status) << what << ": " << reply.body;
            EXPECT_EQ(added.players, expected.players) << what;
            EXPECT_EQ(added.games, expected.games) << what;
            EXPECT_EQ(added.flaggedGames, expected.flaggedGames) << what;
            EXPECT_EQ(added.bookings, expected.bookings) << what;
            EXPECT_EQ(added.flaggedBookings, expected.flaggedBookings) << what;
            // A snapshot stored before counts once: compare whether this one changed it.
            if (std::string(path.name) == "/snapshot" && kind != Kind::Valid) {
                // A rfind() that may match only at position 0 tests for a prefix: the error has to
                // begin with "credential". On this path that includes the missing one.
                EXPECT_EQ(reply.json.value("error", std::string()).rfind("credential", 0), 0u)
                    << what << ": the client tells a refused credential by this";
            }
            if (status == 403) {
                // A refusal must not give away the id of a stored row or a recovery code, even if
                // the status is right.
                EXPECT_FALSE(reply.json.contains("id_in_server")) << what;
                EXPECT_FALSE(reply.json.contains("code")) << what;
            }
        }
    }
}

// The stored profile is read back by recovering the account on another device. The refused
// snapshot has 0 coins and the accepted one 500, so 500 at the end shows that the refusal also
// left the data alone.
TEST_P(Credentials, SnapshotRefusedWithoutProofLeavesTheStoredProfile) {
    const Player a = login("device-a");
    ASSERT_EQ(
        server
            ->post("/snapshot", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}}, snapshotForm(500))
            .status,
        200);
    // Anyone knows the uid from the leaderboard; without the credential it overwrites nothing.
    EXPECT_EQ(server->post("/snapshot", {{"uid", std::to_string(a.uid)}}, snapshotForm(0)).status,
              403);
    const Reply code =
        server->get("/recovery_code", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}});
    ASSERT_EQ(code.status, 200);
    // Sent with uid 0: the code alone tells the server which account is meant.
    const Reply recovered = server->get("/recover", {{"uid", "0"},
                                                     {"code", code.json.value("code", "")},
                                                     {"ver", "0.1.0"},
                                                     {"did", "device-c"},
                                                     {"model", "test"},
                                                     {"width", "720"},
                                                     {"height", "1280"}});
    ASSERT_EQ(recovered.status, 200) << recovered.body;
    EXPECT_EQ(recovered.json["profile"].value("coin", 0), 500);
}

// Plays on two levels and asks for the ranking over three periods each. The game without a
// credential has the better score and the same time, so if it counted it would show up.
TEST_P(Credentials, GamesWithoutProofAreKeptButNeverRanked) {
    const Player a = login("device-a");
    const Player b = login("device-b");
    for (const std::int64_t level : {9901, 9902}) {
        // a's unproven game outscores b's proven one.
        ASSERT_EQ(
            server->get("/report_level", gameParams(a.uid, 90, utcTextAgo(120), level)).status,
            200);
        // The same level and time as a's game with a lower score, 30 against 90; the credential is
        // what gets it ranked.
        Params proven = gameParams(b.uid, 30, utcTextAgo(120), level);
        proven.emplace_back("tok", b.tok);
        ASSERT_EQ(server->get("/report_level", proven).status, 200);
        for (const int days : {1, 7, 30}) {
            const Reply ranks = server->get("/queryrank", {{"uid", "0"},
                                                           {"ver", "0.1.0"},
                                                           {"l", std::to_string(level)},
                                                           {"day", std::to_string(days)}});
            ASSERT_EQ(ranks.status, 200);
            // One entry, not two: the unproven game is absent, not just placed lower. The
            // assertion also guards the access to element 0 below.
            ASSERT_EQ(ranks.json["ranks"].size(), 1u) << level << " over " << days << " days";
            EXPECT_EQ(ranks.json["ranks"][0].value("uid", 0), b.uid);
        }
    }
    // One unproven game on each of the two levels: they were stored and flagged, not dropped.
    EXPECT_EQ(storage->counts().flaggedGames, 2);
}

// Follows one account through a recovery: wrong codes, the right code typed loosely, the code used
// again, then what the new and the old device may still do. The order matters, as each step relies
// on the state the one before left behind.
TEST_P(Credentials, RecoveryMovesTheAccountToTheNewDeviceOnce) {
    const Player a = login("device-a");
    ASSERT_EQ(
        server
            ->post("/snapshot", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}}, snapshotForm(777))
            .status,
        200);
    const Reply issued =
        server->get("/recovery_code", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}});
    ASSERT_EQ(issued.status, 200);
    const std::string code = issued.json.value("code", "");
    // Five groups of five characters and four dashes: 25 + 4 = 29.
    ASSERT_EQ(code.size(), 29u) << "five groups of five";
    auto recover = [&](const std::string& text, const std::string& device) {
        return server->get("/recover", {{"uid", "0"},
                                        {"code", text},
                                        {"ver", "0.1.0"},
                                        {"did", device},
                                        {"model", "test"},
                                        {"width", "720"},
                                        {"height", "1280"}});
    };
    // Wrong codes: refused, and nothing moves.
    std::string wrong = code;
    // Swaps the first character for another letter that codes may hold, so this one has the right
    // form and fails only because it matches no issued code.
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    // A wrong code of the right form, an empty one, one far too short, one cut to 20 characters
    // and one with a character too many. The real code is used after these, so it also shows that
    // failed tries do not use it up.
    for (const std::string& bad :
         {wrong, std::string(""), std::string("short"), code.substr(0, 20), code + "X"}) {
        const Reply refused = recover(bad, "device-c");
        EXPECT_EQ(refused.status, 403) << "'" << bad << "': " << refused.body;
        EXPECT_FALSE(refused.json.contains("uid"));
    }
    // Typed in lower case with blanks for dashes: the same code.
    std::string typed = code;
    for (char& c : typed) {
        // The cast to unsigned char is needed because std::tolower() is undefined for negative
        // values, which a plain char can have.
        c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const Reply recovered = recover(typed, "device-c");
    ASSERT_EQ(recovered.status, 200) << recovered.body;
    EXPECT_EQ(recovered.json.value("uid", 0), a.uid);
    const std::int64_t newDid = recovered.json.value("did", std::int64_t{0});
    EXPECT_GT(newDid, 0);
    // Recovery gives the account a new device id. The refusals further down rest on this, since
    // a's old credential and bookings still carry the old one.
    EXPECT_NE(newDid, a.did);
    const nlohmann::json& profile = recovered.json["profile"];
    EXPECT_EQ(profile.value("coin", 0), 777);
    EXPECT_EQ(profile.value("gem", 0), 3);
    EXPECT_EQ(profile.value("uname", ""), "Keeper");
    EXPECT_EQ(profile.value("avatar", 0), 4);
    EXPECT_EQ(profile.value("dress", ""), "{\"1\":[1,3]}");
    EXPECT_EQ(profile.value("snapshot", 0), 1);
    const std::string newTok = recovered.json.value("tok", "");

    // Used once.
    EXPECT_EQ(recover(code, "device-d").status, 403);
    // The new device proves the uid; the old device's credential and login no longer do.
    EXPECT_EQ(server
                  ->post("/snapshot", {{"uid", std::to_string(a.uid)}, {"tok", newTok}},
                         snapshotForm(778))
                  .status,
              200);
    // This credential is correctly signed and has not expired; it is refused because the account
    // has moved to another device.
    EXPECT_EQ(
        server->post("/snapshot", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}}, snapshotForm(1))
            .status,
        403);
    // The old device asks for the uid by name, as it would at its next start, and must not get the
    // account back that way.
    const Reply oldLogin = server->get("/login", {{"uid", std::to_string(a.uid)},
                                                  {"ver", "0.1.0"},
                                                  {"did", "device-a"},
                                                  {"model", "test"},
                                                  {"width", "720"},
                                                  {"height", "1280"}});
    EXPECT_EQ(oldLogin.status, 403);
    EXPECT_EQ(login("device-c", a.uid).uid, a.uid) << "the new device logs in as the uid";
    Params ledger = bookingParams(a.uid, newDid, 1);
    ledger.emplace_back("tok", newTok);
    EXPECT_EQ(server->get("/report_booking", ledger).status, 200);
    // Sent without a credential, with only the old device id. The same kind of request passes for
    // an account that has not moved.
    EXPECT_EQ(server->get("/report_booking", bookingParams(a.uid, a.did, 2)).status, 403)
        << "the old device id proves nothing any more";
}

// Asks for two codes in a row with the same credential; only the later one may open the account.
TEST_P(Credentials, ANewCodeReplacesTheEarlierOne) {
    const Player a = login("device-a");
    const Params ask = {{"uid", std::to_string(a.uid)}, {"tok", a.tok}};
    const std::string first = server->get("/recovery_code", ask).json.value("code", "");
    const std::string second = server->get("/recovery_code", ask).json.value("code", "");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    auto recover = [&](const std::string& code) {
        return server
            ->get("/recover", {{"uid", "0"},
                               {"code", code},
                               {"ver", "0.1.0"},
                               {"did", "device-b"},
                               {"model", "test"},
                               {"width", "720"},
                               {"height", "1280"}})
            .status;
    };
    // The replaced code is tried first on purpose: after a successful recovery its refusal could
    // come from the account having moved. The second code then shows that the failed try did no
    // harm to it.
    EXPECT_EQ(recover(first), 403);
    EXPECT_EQ(recover(second), 200);
}

// Calls a request handler directly, within this process, so its log lines on stderr can be
// captured. The requests cover a credential in the query, a refused credential and a recovery code
// in use.
TEST_P(Credentials, AccessLogHoldsNoCredentialNorCode) {
    const Player a = login("device-a");
    // The handler that the transport calls, with its access log on.
    GameService service(*storage, serviceSettings());
    HttpSettings logged;
    logged.requestsPerSecond = 0;
    logged.accessLog = true;
    GameRequestHandler handler(service, logged);
    // Builds the request by hand. The query with its secrets goes into `target`, while `path`
    // stays free of it.
    auto send = [&](const std::string& method, const std::string& path, const Params& query,
                    const Params& form = {}) {
        HttpRequest request;
        request.method = method;
        request.path = "/quarzo" + path;
        request.target = request.path + "?" + encodeParams(query);
        request.body = encodeParams(form);
        request.remoteAddress = "127.0.0.1";
        return handler(request);
    };
    // Starts after the login and before the first logged request; what the handler writes from
    // here on is held back until GetCapturedStderr().
    testing::internal::CaptureStderr();
    const HttpResponse issued =
        send("GET", "/recovery_code", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}});
    const std::string code = nlohmann::json::parse(issued.body).value("code", "");
    send("POST", "/snapshot", {{"uid", std::to_string(a.uid)}, {"tok", a.tok}}, snapshotForm(5));
    Params game = gameParams(a.uid, 30, utcTextAgo(60));
    // An invalid credential that contains the whole valid one, so logging a refused credential
    // would give the real one away too.
    game.emplace_back("tok", a.tok + "0");
    send("GET", "/report_level", game);
    send("GET", "/recover",
         {{"uid", "0"},
          {"code", code},
          {"ver", "0.1.0"},
          {"did", "device-b"},
          {"model", "test"},
          {"width", "720"},
          {"height", "1280"}});
    const std::string log = testing::internal::GetCapturedStderr();
    // Checked only after the capture has ended, since a failed assertion leaves the case at once.
    // An empty code would also make the search below pointless: an empty text is found in any log.
    ASSERT_FALSE(code.empty());
    EXPECT_NE(log.find("/quarzo/recovery_code"), std::string::npos) << log;
    // The blank after the path tells this line from /recovery_code, and shows that no query
    // follows the path.
    EXPECT_NE(log.find("/quarzo/recover "), std::string::npos) << log;
    EXPECT_NE(log.find("403"), std::string::npos) << "the refused game is logged:\n" << log;
    const std::string mac = a.tok.substr(a.tok.rfind('.') + 1);
    // Looks for the signature alone as well as the whole credential, and for the code both as
    // issued and as its first two groups without the dash between them: "ABCDE-FGHJK-..." is
    // searched as "ABCDEFGHJK".
    for (const std::string& secret : {a.tok, mac, code, code.substr(0, 5) + code.substr(6, 5)}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret:\n" << log;
    }
}

// Cases written with TEST_P run only when their suite is instantiated, so a fixture derived from
// this one needs a line of its own.
QUARZO_ON_EVERY_BACKEND(Credentials);

// The rate limit counts per credential where a valid one is sent; anything else counts against
// the client address.
class CredentialRateLimit : public Credentials {
  protected:
    // At 0.001 requests per second a bucket gains one request in 1000 seconds, so only the bursts
    // count: 3 for each credential, or for the address when there is no valid one, and 8 for the
    // address over all valid credentials.
    HttpSettings httpSettings() override {
        HttpSettings settings;
        settings.requestsPerSecond = 0.001;  // no refill within a case
        settings.burst = 3;
        settings.addressRequestsPerSecond = 0.001;
        settings.addressBurst = 8;
        return settings;
    }
};

// The order of the requests is the test: each block spends a known part of the buckets, and the
// next one relies on what is left. One more request anywhere shifts the numbers after it.
TEST_P(CredentialRateLimit, EachCredentialHasItsOwnBucketWithinTheAddressLimit) {
    // Logins carry no credential: they spend the address's own bucket (3).
    const Player a = login("device-a");
    const Player b = login("device-b");
    const Player c = login("device-c");
    // The uid is a fixed 1 and not the player's: the bucket is chosen by the credential.
    auto timeWith = [&](const std::string& tok) {
        return server->get("/time", {{"uid", "1"}, {"tok", tok}}).status;
    };
    // The address's bucket for requests without a valid credential is empty now.
    EXPECT_EQ(server->get("/time", {{"uid", "1"}}).status, 429);
    EXPECT_EQ(timeWith(a.tok + "0"), 429) << "an invalid credential counts against the address";
    // Once genuine and correctly signed, but no longer valid, so it is counted against the address
    // like a made-up one.
    const std::string expired = signer->issue(a.uid, a.did, now() - LIFETIME - 1);
    EXPECT_EQ(timeWith(expired), 429);
    // Each valid credential: three requests, then refused, whatever the others did.
    struct Case {
        const Player* player;
        int allowed;
    };
    for (const Case& expected : {Case{&a, 3}, Case{&b, 3}}) {
        for (int i = 0; i < expected.allowed; ++i) {
            EXPECT_EQ(timeWith(expected.player->tok), 200) << i;
        }
        // The fourth request of a credential is refused and takes nothing from the outer limit:
        // after a and b that limit has spent 3 + 3 = 6.
        EXPECT_EQ(timeWith(expected.player->tok), 429);
    }
    // The address's outer limit (8) holds over all valid credentials: 6 spent, 2 left for c.
    EXPECT_EQ(timeWith(c.tok), 200);
    EXPECT_EQ(timeWith(c.tok), 200);
    // c's own bucket still has one of its three requests left, so this refusal comes from the
    // address's limit of 8.
    EXPECT_EQ(timeWith(c.tok), 429);
}

// Only the cases written for this fixture run here; those of the base fixture do not run again
// under these tight limits.
QUARZO_ON_EVERY_BACKEND(CredentialRateLimit);

// Keys and the key file, without a server.
TEST(SessionKeyRotation, TokensOfTheCurrentAndPreviousKeyHoldADroppedKeysDoNot) {
    // The keys stand for three generations. A server holds the current and the previous one: first
    // k1, then k2 with k1, then k3 with k2, at which point k1 is gone.
    const std::string k1 = SessionKeys::randomKey();
    const std::string k2 = SessionKeys::randomKey();
    const std::string k3 = SessionKeys::randomKey();
    // A fixed time in place of the clock, so the expiry can be checked to the second.
    const std::int64_t now = 1'800'000'000;
    const std::string fromK1 = SessionCredentials(SessionKeys(k1, ""), 60).issue(7, 9, now);
    const std::string fromK2 = SessionCredentials(SessionKeys(k2, k1), 60).issue(7, 9, now);
    struct Case {
        const char* what;
        SessionKeys held;
        const std::string* token;
        CredentialCheck expected;
    };
    const Case cases[] = {
        {"k1 current", SessionKeys(k1, ""), &fromK1, CredentialCheck::Valid},
        {"k1 previous after rotation", SessionKeys(k2, k1), &fromK1, CredentialCheck::Valid},
        {"k2 current after rotation", SessionKeys(k2, k1), &fromK2, CredentialCheck::Valid},
        {"k1 dropped at the next rotation", SessionKeys(k3, k2), &fromK1, CredentialCheck::Refused},
        {"k2 previous at the next rotation", SessionKeys(k3, k2), &fromK2, CredentialCheck::Valid},
    };
    for (const Case& c : cases) {
        SessionClaims claims;
        // Ten seconds into a lifetime of 60, so expiry plays no part and the result depends on the
        // keys alone.
        EXPECT_EQ(SessionCredentials(c.held, 60).check(*c.token, now + 10, claims), c.expected)
            << c.what;
        if (c.expected == CredentialCheck::Valid) {
            EXPECT_EQ(claims.uid, 7) << c.what;
            EXPECT_EQ(claims.deviceId, 9) << c.what;
            // Counted from the time of issue: the check at now + 10 does not extend it.
            EXPECT_EQ(claims.expiresAt, now + 60) << c.what;
        }
    }
    SessionClaims claims;
    // The lifetime is open at its end: issued for 60 seconds, the credential is already expired at
    // now + 60. The result is Expired and not Refused, although its key is only the previous one.
    EXPECT_EQ(SessionCredentials(SessionKeys(k2, k1), 60).check(fromK1, now + 60, claims),
              CredentialCheck::Expired);
}

TEST(SessionKeyRotation, MalformedCredentialsAreRefused) {
    const SessionCredentials signer(SessionKeys(SessionKeys::randomKey(), ""), 60);
    const std::int64_t now = 1'800'000'000;
    const std::string good = signer.issue(7, 9, now);
    // The genuine signature for uid 7, device 9 and this expiry. Put behind changed fields it
    // shows that the signature covers them and that no other spelling of a field passes.
    const std::string mac = good.substr(good.rfind('.') + 1);
    // The parts are a leading 1, the uid, the device id, the expiry and the signature, joined by
    // dots. The texts leave out a part, change one, write the uid as 07 or -7, or make the whole
    // too short or too long.
    const std::string texts[] = {
        "x",
        "1.",
        "1.7.9." + mac,
        "2.7.9." + std::to_string(now + 60) + "." + mac,
        "1.07.9." + std::to_string(now + 60) + "." + mac,
        "1.-7.9." + std::to_string(now + 60) + "." + mac,
        "1.8.9." + std::to_string(now + 60) + "." + mac,    // another uid under 7's signature
        "1.7.9." + std::to_string(now + 6000) + "." + mac,  // a later expiry
        good.substr(0, good.size() - 1),
        good + "0",
        good + ".0",
        std::string(300, '1'),
    };
    for (const std::string& text : texts) {
        SessionClaims claims;
        EXPECT_EQ(signer.check(text, now, claims), CredentialCheck::Refused) << text;
    }
    SessionClaims claims;
    // An empty text is told apart from a bad one because the server treats them differently: some
    // writes are taken without a credential, none with a refused one.
    EXPECT_EQ(signer.check("", now, claims), CredentialCheck::Missing);
    // The unchanged credential still passes, so the refusals above come from the changes and not
    // from the signer or the time.
    EXPECT_EQ(signer.check(good, now, claims), CredentialCheck::Valid);
}

// Gives each case an empty directory of its own. The process id and the name of the case are in
// its name, so test processes running side by side do not share key files.
class KeyFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("quarzo-keys-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left; an old key file would
        // break the case that expects none.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary, so the file is closed and complete before its mode is set. The
    // mode is set explicitly because the umask affects the one a new file gets. An existing file
    // is overwritten, which the rotation case uses.
    std::string write(const std::string& name, const std::string& text, mode_t mode = 0600) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(KeyFile, MissingFileIsCreatedOwnerOnlyOnceAndThenReused) {
    const std::string path = (dir / "quarzo-server.keys").string();
    bool created = false;
    const SessionKeys first = SessionKeys::loadOrCreate(path, created);
    EXPECT_TRUE(created);
    // The word `struct` is needed, since stat is also the name of the function.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type, which st_mode holds as well, and leaves the permission bits:
    // read and write for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(first.current().size(), SessionKeys::KEY_BYTES);
    EXPECT_TRUE(first.previous().empty());
    // The same path again, as at a restart. `created` is still true from the first call, so the
    // check below also shows that the call sets it to false.
    const SessionKeys again = SessionKeys::loadOrCreate(path, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.current(), first.current()) << "a restart keeps everyone logged in";
}

// Each bad file differs from an acceptable one in a single point, its mode or its text. The error
// has to name the file, so it can be found, without quoting the key in it.
TEST_F(KeyFile, RefusesFilesItCannotTrustWithoutShowingTheirKeys) {
    const std::string current = SessionKeys::randomKey();
    const std::string previous = SessionKeys::randomKey();
    const std::string good = SessionKeys::fileText(current, previous);
    // The good file has to load first; otherwise the refusals below could have a cause common to
    // all of them.
    const SessionKeys loaded = SessionKeys::load(write("good", good));
    EXPECT_EQ(loaded.current(), current);
    EXPECT_EQ(loaded.previous(), previous);
    // Skips the 8 characters of "current " and takes the 64 hex digits after it, which are 32
    // bytes.
    const std::string hexKey = good.substr(good.find("current ") + 8, 64);
    struct Case {
        const char* what;
        std::string text;
        mode_t mode;
    };
    // The first two have good text and fail on their mode alone. Of the wrong lengths, 62 digits
    // make whole bytes but too few, and 65 leave half a byte over.
    const Case cases[] = {
        {"readable by others", good, 0644},
        {"readable by the group", good, 0640},
        {"no current key", "previous " + hexKey + "\n", 0600},
        {"short key", "current " + hexKey.substr(0, 62) + "\n", 0600},
        {"odd hex", "current " + hexKey + "f\n", 0600},
        {"not hex", "current " + std::string(64, 'g') + "\n", 0600},
        {"unknown name", "next " + hexKey + "\n", 0600},
        {"two values", "current " + hexKey + " " + hexKey + "\n", 0600},
    };
    for (const Case& c : cases) {
        // The distance from the start of the array is the index of the case, giving the names
        // bad-0 to bad-7. This works only because `c` is a reference into the array and not a
        // copy.
        const std::string path =
            write(std::string("bad-") + std::to_string(&c - cases), c.text, c.mode);
        // Written out instead of EXPECT_THROW because the message is examined too. Searching for
        // only the first 16 digits also catches a message that quotes a part of the key.
        try {
            SessionKeys::load(path);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << c.what;
            EXPECT_EQ(std::string(error.what()).find(hexKey.substr(0, 16)), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    // load() never makes a file: an absent one is an error here, while loadOrCreate() would create
    // it.
    EXPECT_THROW(SessionKeys::load((dir / "absent").string()), std::runtime_error);
}

TEST(RecoveryCodes, FreshCodesReadBackAndDifferAndLookAlikesReadTheSame) {
    const std::string a = newRecoveryCode();
    const std::string b = newRecoveryCode();
    EXPECT_NE(a, b);
    const std::string normal = normalizedRecoveryCode(a);
    // The 29 characters of a code without its four dashes.
    EXPECT_EQ(normal.size(), 25u);
    // Letters that are easily misread count as digits: o as 0, and i and l in either case as 1, so
    // "o1ilL" reads as "01111". Blanks and dashes are dropped alike.
    EXPECT_EQ(normalizedRecoveryCode("o1ilL-00000-00000-00000-00000"),
              normalizedRecoveryCode("01111 00000 00000 00000 00000"));
    // The empty text, a letter that codes do not use, 24 characters, 26 characters and a
    // punctuation mark: each gives the empty string, which stands for no code.
    for (const char* bad : {"", "U0000-00000-00000-00000-00000", "0000-00000-00000-00000-00000",
                            "00000-00000-00000-00000-000000", "00000-00000-00000-00000-0000!"}) {
        EXPECT_EQ(normalizedRecoveryCode(bad), "") << bad;
    }
    EXPECT_EQ(recoveryCodeDigest(normal).size(), 64u);
    // The digest must not contain the code it was made from.
    EXPECT_EQ(recoveryCodeDigest(normal).find(normal), std::string::npos);
}

// quarzo-server itself with --key-file across two key rotations, and its refusal of a key file
// open to others.
TEST_F(KeyFile, TheServerKeepsEveryoneLoggedInAcrossARotationAndDropsTheOldestKey) {
    const std::string k1 = SessionKeys::randomKey();
    const std::string k2 = SessionKeys::randomKey();
    const std::string k3 = SessionKeys::randomKey();
    // The three servers below use the same key file and database one after another, so players
    // from an earlier run still exist in the next and only the keys change.
    const std::string keyFile = (dir / "keys").string();
    const std::string db = (dir / "server.db").string();
    // Runs the server for the length of a block: the constructor waits for the line that says it
    // listens, the destructor stops it and waits for its exit. So the key file is rewritten only
    // while no server runs.
    struct Server {
        Server(const std::string& keyFile, const std::string& db)
            : process(QUARZO_SERVER_BINARY, {"--port", "0", "--db", db, "--key-file", keyFile,
                                             "--rate-limit", "0", "--no-access-log"}) {
            const auto listening =
                process.lineStartingWith("quarzo-server: listening", std::chrono::seconds(20));
            if (listening) {
                const std::size_t at = listening->find("127.0.0.1:");
                port = at == std::string::npos ? 0 : std::atoi(listening->c_str() + at + 10);
            }
        }
        ~Server() {
            kill(process.pid(), SIGTERM);
            // Waits until the process is gone, as the next server opens the same database.
            process.wait(std::chrono::seconds(20));
        }
        // Returns 0 when no reply came at all, which no expected status equals; `body` is then
        // left as it was.
        int get(const std::string& target, std::string* body = nullptr) {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            const auto res = client.Get(target);
            if (res && body) {
                *body = res->body;
            }
            return res ? res->status : 0;
        }
        std::string login(const std::string& device) {
            std::string body;
            get("/quarzo/login?uid=0&ver=1&did=" + device + "&model=m&width=1&height=1", &body);
            return nlohmann::json::parse(body, nullptr, false).value("tok", std::string());
        }
        int snapshotWith(const std::string& tok) {
            // Takes the uid out of the credential itself: it lies between the "1." at the start
            // and the next dot. In "1.7.9..." that dot is at 3, so one character from position 2
            // is taken, "7".
            const std::string uid = tok.substr(2, tok.find('.', 2) - 2);
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            const auto res = client.Post("/quarzo/snapshot?uid=" + uid + "&tok=" + tok,
                                         "gem=0&charge_gem=0&coin=1&uname=a&avatar=1&dress=",
                                         "application/x-www-form-urlencoded");
            return res ? res->status : 0;
        }
        ChildProcess process;
        int port = 0;
    };
    // Replaces the key file as an operator would. It takes effect with the next server that starts
    // on it.
    auto rotate = [&](const std::string& current, const std::string& previous) {
        write("keys", SessionKeys::fileText(current, previous));
    };

    rotate(k1, "");
    std::string fromK1;
    {
        Server server(keyFile, db);
        ASSERT_GT(server.port, 0) << server.process.output();
        // This line comes before the "listening" one, and lineStartingWith() keeps the lines it
        // passes over in output().
        EXPECT_NE(server.process.output().find("session keys from " + keyFile), std::string::npos);
        fromK1 = server.login("device-a");
        ASSERT_FALSE(fromK1.empty());
        EXPECT_EQ(server.snapshotWith(fromK1), 200);
    }
    // First rotation: k2 signs from now on, and k1 is kept so that the credentials already handed
    // out go on working.
    rotate(k2, k1);
    std::string fromK2;
    {
        Server server(keyFile, db);
        ASSERT_GT(server.port, 0) << server.process.output();
        EXPECT_EQ(server.snapshotWith(fromK1), 200) << "the previous key still holds";
        fromK2 = server.login("device-b");
        EXPECT_EQ(server.snapshotWith(fromK2), 200);
    }
    // Second rotation: k2 moves to the previous place and k1 drops out, so device-a has to log in
    // again while device-b does not.
    rotate(k3, k2);
    {
        Server server(keyFile, db);
        ASSERT_GT(server.port, 0) << server.process.output();
        EXPECT_EQ(server.snapshotWith(fromK1), 403) << "a dropped key's credential is refused";
        EXPECT_EQ(server.snapshotWith(fromK2), 200);
    }
    ::chmod(keyFile.c_str(), 0644);
    // The keys in the file are still good; only its mode was opened to others. The server has to
    // give up by itself with status 1 instead of starting to listen.
    ChildProcess refused(QUARZO_SERVER_BINARY, {"--port", "0", "--db", db, "--key-file", keyFile});
    EXPECT_EQ(refused.wait(std::chrono::seconds(20)), 1);
    // Reads what the server wrote before it exited, until no line comes for 200 ms, so that
    // output() holds the whole message for the checks below.
    while (refused.readLine(std::chrono::milliseconds(200))) {
    }
    // The message has to tell the operator how to put it right, and the check after it makes sure
    // that the current key is not shown along with it.
    EXPECT_NE(refused.output().find("chmod 600"), std::string::npos) << refused.output();
    const std::string text = SessionKeys::fileText(k3, k2);
    const std::string hexKey = text.substr(text.find("current ") + 8, 64);
    EXPECT_EQ(refused.output().find(hexKey), std::string::npos);
}

}  // namespace
}  // namespace quarzo::test
