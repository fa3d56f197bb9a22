// Each bad or missing value is refused with 400 and a JSON error, and nothing is stored.
#include <functional>
#include <tuple>

#include "BackendTest.h"

namespace quarzo::test {
namespace {

// Logs one player in and remembers the row counts. Each test then sends requests that must be
// refused and compares the counts at its end.
class Validation : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses the server.
        if (IsSkipped()) {
            return;
        }
        std::tie(uid, did) = loginNewPlayer(*server, "device-a");
        ASSERT_GT(uid, 0);
        // Taken after the login, which adds a player of its own that must not count as a change.
        before = storage->counts();
    }

    // Besides the status, the reply must be a JSON object with "error" and without "id_in_server",
    // the key that a stored report is answered with.
    void expectRefused(const Reply& reply, const std::string& what) {
        EXPECT_EQ(reply.status, 400) << what << ": " << reply.body;
        EXPECT_TRUE(reply.json.is_object() && reply.json.contains("error")) << what;
        EXPECT_FALSE(reply.json.contains("id_in_server")) << what;
    }

    // Called once at the end of a test: it shows that some request left a row, not which one.
    void expectNothingStored() {
        const RowCounts after = storage->counts();
        EXPECT_EQ(after.players, before.players);
        EXPECT_EQ(after.games, before.games);
        EXPECT_EQ(after.bookings, before.bookings);
        EXPECT_EQ(after.snapshots, before.snapshots);
    }

    std::int64_t uid = 0;
    std::int64_t did = 0;
    RowCounts before;
};

// One key of an otherwise good request and the value that spoils it.
struct BadValue {
    std::string key;
    std::string value;
};

// Values that no key of the protocol accepts as an integer.
constexpr const char* NOT_INTEGERS[] = {
    "", "abc", "1.5", "+1", " 1", "1 ", "0x10", "1e3", "--1", "-", "99999999999999999999"};

// Sends the request once for each key, with just that key left out, and expects 400 each time. The
// parameters in good must be valid as a whole, or a refusal would say nothing about the missing
// key. send chooses the method and the query; path only labels failures.
void refuseEveryMissingKey(const std::string& path, const Params& good,
                           const std::function<Reply(const Params&)>& send) {
    for (const auto& [key, value] : good) {
        const Reply reply = send(without(good, key));
        EXPECT_EQ(reply.status, 400) << path << " without " << key << ": " << reply.body;
    }
}

TEST_P(Validation, GameReportRefusesMissingAndBadValues) {
    const Params good = gameParams(uid, 30, utcTextAgo(60));
    refuseEveryMissingKey("/report_level", good,
                          [&](const Params& p) { return server->get("/report_level", p); });
    // Twelve integer keys with eleven bad values each make 132 requests. The values cover empty
    // text, signs, spaces, other notations and a number too large for 64 bits.
    for (const char* key : {"uid", "level", "pass", "score", "inter_ad", "shoot", "goal", "remain",
                            "revive_num", "revive_ad", "revive_gem", "revive_cant"}) {
        for (const char* bad : NOT_INTEGERS) {
            expectRefused(server->get("/report_level", with(good, key, bad)),
                          std::string(key) + "=" + bad);
        }
    }
    // Values that have the right look but break a range or a format. 2147483648 is one more than a
    // signed 32-bit integer holds, and 30 February passes a check of digits and separators but is
    // no calendar date.
    const BadValue cases[] = {
        {"uid", "0"},
        {"uid", "-5"},
        {"uid", "2147483648"},
        {"level", "0"},
        {"level", "100000"},
        {"pass", "2"},
        {"score", "-3"},
        {"score", "10000001"},
        {"boosters", "1;DROP TABLE games"},
        {"boosters", "a"},
        {"ver", "1.0 beta"},
        {"ver", "1'--"},
        {"starttime", "2024-13-01 00:00:00"},
        {"endtime", "2024-01-01T00:00:00"},
        {"endtimelocal", "2024-01-01"},
        {"starttimelocal", "yesterday"},
        {"endtime", "2024-02-30 10:00:00"},
        {"endtime", ""},
    };
    for (const auto& c : cases) {
        expectRefused(server->get("/report_level", with(good, c.key, c.value)),
                      c.key + "=" + c.value);
    }
    expectNothingStored();
}

TEST_P(Validation, LedgerRowRefusesMissingAndBadValues) {
    // A valid row with its correct checksum, so that each case below differs from it in one value
    // only.
    const Params good = bookingParams(uid, did, 1);
    refuseEveryMissingKey("/report_booking", good,
                          [&](const Params& p) { return server->get("/report_booking", p); });
    // The numbers sit just outside their types: 9223372036854775808 is one above the signed 64-bit
    // maximum and -9223372036854775809 one below the minimum. The notes try length, a control
    // character and bytes that are not valid UTF-8.
    const BadValue cases[] = {
        {"did", "0"},
        {"did", "x"},
        {"id", "0"},
        {"id", "9223372036854775808"},
        {"event", "2147483648"},
        {"delta", "9223372036854775808"},
        {"result", "-9223372036854775809"},
        {"note", std::string(129, 'n')},
        {"note", "tab\there"},
        {"note", "\xff\xfe"},
        {"note", "\xc0\xaf"},      // overlong '/'
        {"note", "\xed\xa0\x80"},  // a UTF-16 surrogate
        {"time", "2024-01-01 25:00:00"},
        {"timelocal", "0"},
        {"sum", "ABC-DEF"},
        {"sum", std::string(65, 'A')},
    };
    for (const auto& c : cases) {
        expectRefused(server->get("/report_booking", with(good, c.key, c.value)),
                      c.key + "=" + c.value);
    }
    expectNothingStored();
}

TEST_P(Validation, LoginSnapshotAndLeaderboardRefuseBadValues) {
    // This login is never sent complete and unchanged, as it could add a player and upset the
    // final count.
    const Params login = {{"uid", "0"},   {"ver", "0.1.0"}, {"did", "device-z"},
                          {"model", "m"}, {"width", "720"}, {"height", "1280"}};
    refuseEveryMissingKey("/login", login,
                          [&](const Params& p) { return server->get("/login", p); });
    for (const BadValue& c :
         {BadValue{"did", ""}, BadValue{"width", "-1"}, BadValue{"height", "100001"},
          BadValue{"model", "a\nb"}, BadValue{"uid", "-1"}}) {
        expectRefused(server->get("/login", with(login, c.key, c.value)), c.key + "=" + c.value);
    }

    // A snapshot carries uid in the query and everything else in the form, so the two are kept
    // apart.
    const Params query = {{"uid", std::to_string(uid)}};
    const Params form = {{"gem", "1"},     {"charge_gem", "0"}, {"coin", "10"},
                         {"uname", "abc"}, {"avatar", "1"},     {"dress", "{}"}};
    // Drops form keys only; the missing uid has its own check further down.
    refuseEveryMissingKey("/snapshot", form,
                          [&](const Params& p) { return server->post("/snapshot", query, p); });
    // Text is checked for content as well as length: dress has to parse as JSON, and "{not json"
    // does not.
    for (const BadValue& c : {BadValue{"gem", "-1"}, BadValue{"coin", "1000000000000000001"},
                              BadValue{"uname", std::string(65, 'u')},
                              BadValue{"dress", "{not json"}, BadValue{"avatar", "x"}}) {
        expectRefused(server->post("/snapshot", query, with(form, c.key, c.value)),
                      c.key + "=" + c.value);
    }
    expectRefused(server->post("/snapshot", {}, form), "snapshot without uid");

    const Params rank = {{"uid", "0"}, {"ver", "0.1.0"}, {"l", "9901"}, {"day", "7"}};
    refuseEveryMissingKey("/queryrank", rank,
                          [&](const Params& p) { return server->get("/queryrank", p); });
    // "7 OR 1=1" begins with a valid number, so a parser that stops at the first bad character
    // would let it through.
    for (const BadValue& c : {BadValue{"l", "0"}, BadValue{"day", "0"}, BadValue{"day", "3651"},
                              BadValue{"day", "7 OR 1=1"}}) {
        expectRefused(server->get("/queryrank", with(rank, c.key, c.value)), c.key + "=" + c.value);
    }
    // These paths are tried with uid missing and with uid malformed.
    for (const char* path : {"/time", "/booking", "/queryuser"}) {
        expectRefused(server->get(path, {}), std::string(path) + " without uid");
        expectRefused(server->get(path, {{"uid", "abc"}}), std::string(path) + " uid=abc");
    }
    expectNothingStored();
}

// Uses getRaw because get() would percent-encode the broken text and so repair it. Each query
// starts with a complete, valid game report, leaving the appended part as the only reason to
// refuse it.
TEST_P(Validation, MalformedQueryTextIsRefused) {
    const std::string game = encodeParams(gameParams(uid, 30, utcTextAgo(60)));
    const std::string prefix = server->prefix() + "/report_level?";
    // The last two cases are an escape cut short at the end of the text and one inside a key
    // instead of a value.
    const std::string cases[] = {
        game + "&uid=" + std::to_string(uid),  // a repeated key is ambiguous
        game + "&x=%G1",                       // not a percent escape
        game + "&x=%4",
        game + "&%=1",
    };
    for (const auto& query : cases) {
        // The last twelve characters are enough to tell the cases apart in a failure message.
        expectRefused(server->getRaw(prefix + query), query.substr(query.size() - 12));
    }
    // Each added pair is well formed and has a key of its own (k0 to k63), so only the number of
    // values can be at fault.
    std::string many = game;
    for (int i = 0; i < 64; ++i) {
        many += "&k" + std::to_string(i) + "=1";
    }
    expectRefused(server->getRaw(prefix + many), "too many values");
    expectNothingStored();
}

// Parameterised tests run only once their suite is instantiated.
QUARZO_ON_EVERY_BACKEND(Validation);

}  // namespace
}  // namespace quarzo::test
