// Thousands of hostile requests against every path: the server neither crashes nor answers 5xx,
// and none of them stores anything. Deterministic: a fixed seed drives every choice.
#include <random>

#include "BackendTest.h"

namespace quarzo::test {
namespace {

class MalformedInput : public BackendTest {};

// One request that is valid as it stands. The query goes into the URL and the form into the body,
// and a POST shape uses both.
struct Shape {
    std::string path;
    bool post;
    Params query;
    Params form;
};

// Valid-looking UTF-8 text that must be stored, compared and echoed as plain data.
const std::string HOSTILE_TEXT[] = {
    "' OR '1'='1",
    "'; DROP TABLE players; --",
    "\" OR \"\"=\"",
    "1); DELETE FROM games WHERE (1=1",
    "Robert'); DROP TABLE bookings;--",
    "$1",
    "?",
    "%s%s%s%n",
    "{\"ret\":0}",
    "</script><script>alert(1)</script>",
    "\xF0\x9F\x8F\x80 ball",
    "\xE4\xBD\xA0\xE5\xA5\xBD",
    "\\x00\\'",
    "../../etc/passwd",
    std::string(60, 'A'),
};

// Bytes no key accepts: not a number, not a date, not UTF-8 text, not a token.
const std::string BREAKING_VALUES[] = {
    "\xFF",
    "\xC0\x80",
    "\xED\xA0\x80",
    std::string("1\0' OR 1=1", 10),
    "\x1B[2J",
    "\xF4\x90\x80\x80",
    "\x80"
    "1",
};

// Text numbers that are never in range.
const std::string HUGE_NUMBERS[] = {
    "99999999999999999999999",
    "-99999999999999999999999",
    "9223372036854775808",
    "-9223372036854775809",
    "1e309",
    "0x7fffffffffffffff",
    "NaN",
    "Infinity",
    "１２３",
};

// The count must be at least 1, since count - 1 would wrap around on zero.
std::string pick(std::mt19937& rng, const std::string* values, std::size_t count) {
    return values[std::uniform_int_distribution<std::size_t>(0, count - 1)(rng)];
}

// N is deduced from the array, so adding a value to a table needs no change elsewhere.
template <std::size_t N>
std::string pick(std::mt19937& rng, const std::string (&values)[N]) {
    return pick(rng, values, N);
}

std::string randomQueryText(std::mt19937& rng) {
    // The separators "=", "&", "%" and "+" let random text fall into keys, values and broken
    // escapes. There is no space or line break, so the text stays within one request target.
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789=&%+-_.~'\"();*,:@!$";
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, 300)(rng);
    for (int i = 0; i < length; ++i) {
        text.push_back(
            alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)]);
    }
    return text;
}

TEST_P(MalformedInput, HostileRequestsAreRefusedAndStoreNothing) {
    // A real player is needed so that the shapes name an existing uid and are refused for the
    // change made to them, not for an unknown player.
    const auto [uid, did] = loginNewPlayer(*server, "device-a");
    ASSERT_GT(uid, 0);
    const std::string u = std::to_string(uid);
    const std::vector<Shape> shapes = {
        {"/login",
         false,
         {{"uid", "0"},
          {"ver", "0.1.0"},
          {"did", "x"},
          {"model", "m"},
          {"width", "1"},
          {"height", "1"}},
         {}},
        {"/queryuser", false, {{"uid", u}}, {}},
        {"/snapshot",
         true,
         {{"uid", u}},
         {{"gem", "1"},
          {"charge_gem", "0"},
          {"coin", "1"},
          {"uname", "n"},
          {"avatar", "1"},
          {"dress", "{}"}}},
        {"/booking", false, {{"uid", u}}, {}},
        {"/report_level", false, gameParams(uid, 30, utcTextAgo(60)), {}},
        {"/report_booking", false, bookingParams(uid, did, 1), {}},
        {"/queryrank", false, {{"uid", u}, {"ver", "1"}, {"l", "9901"}, {"day", "7"}}, {}},
        {"/time", false, {{"uid", u}}, {}},
    };
    // Counted after the login, so the player it created is in both totals.
    const RowCounts before = storage->counts();
    // One generator feeds all three loops, so adding or removing a single draw shifts every later
    // choice.
    std::mt19937 rng(20240305);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };

    httplib::Client client("127.0.0.1", server->port());
    // The parameters are already encoded by encodeParams, and the broken escapes must reach the
    // server unchanged, so the client must not encode again.
    client.set_url_encode(false);
    int sent = 0;
    for (int round = 0; round < 2400; ++round) {
        // The shapes take turns: eight of them over 2400 rounds gives 300 requests each.
        const Shape& shape = shapes[static_cast<std::size_t>(round) % shapes.size()];
        Params query = shape.query;
        Params form = shape.form;
        // The reference points at this round's copies, so the shared shapes stay valid. A POST has
        // its form changed about 70 times in 100 and its query otherwise; a GET has only its
        // query, and the short circuit then skips the draw.
        Params& target = shape.post && chance(70) ? form : query;
        // Taken before the junk key is added, so the index drawn below can only hit a key of the
        // shape. It must not be zero, or the upper bound of that draw would wrap.
        const std::size_t shapeKeys = target.size();

        // Noise first: hostile but well-formed values anywhere, and unknown keys.
        for (auto& [key, value] : target) {
            if (chance(25)) {
                // A hostile text can be a perfectly legal uname, so this noise alone would not
                // ensure a refusal; the switch below does that.
                value = chance(50) ? pick(rng, HOSTILE_TEXT) : pick(rng, HUGE_NUMBERS);
            }
        }
        if (chance(30)) {
            target.emplace_back("junk" + std::to_string(round), pick(rng, HOSTILE_TEXT));
        }

        // Then one change that no request survives.
        std::string tail;
        // Only keys of the shape itself: the server ignores unknown keys.
        const std::size_t index = std::uniform_int_distribution<std::size_t>(0, shapeKeys - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0:
                target.erase(target.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            case 1:
                // The bad bytes go in front of the existing value, so a good value still follows
                // them, for example "\xFF9901" for the level.
                target[index].second = pick(rng, BREAKING_VALUES) + target[index].second;
                break;
            case 2:
                target.push_back(target[index]);  // the same key twice
                break;
            default:
                // "%G0" has a digit that is not hexadecimal, and a lone "%" ends the text too
                // early.
                tail = chance(50) ? "&bad=%G0" : "&bad=%";
                break;
        }
        // The tail is added after encoding, because encodeParams would turn its percent sign into
        // a valid escape. Comparing addresses tells which of the two copies was chosen as the
        // target.
        const std::string queryText = encodeParams(query) + (&target == &query ? tail : "");
        const std::string formText = encodeParams(form) + (&target == &form ? tail : "");
        const std::string url = server->prefix() + shape.path + "?" + queryText;
        const auto result =
            shape.post ? client.Post(url.c_str(), formText, "application/x-www-form-urlencoded")
                       : client.Get(url.c_str());
        // A missing result means that no reply came, as after a crash, and the status could not be
        // read from it.
        ASSERT_TRUE(result) << shape.path << "?" << queryText;
        EXPECT_LT(result->status, 500) << shape.path << "?" << queryText << " " << result->body;
        ++sent;
    }

    // Random query text on every path.
    for (int round = 0; round < 800; ++round) {
        const Shape& shape = shapes[static_cast<std::size_t>(round) % shapes.size()];
        const std::string url = server->prefix() + shape.path + "?" + randomQueryText(rng);
        const auto result = shape.post ? client.Post(url.c_str(), randomQueryText(rng),
                                                     "application/x-www-form-urlencoded")
                                       : client.Get(url.c_str());
        ASSERT_TRUE(result) << url;
        EXPECT_LT(result->status, 500) << url;
        ++sent;
    }

    // Raw bytes on the wire: broken request lines, control characters, non-ASCII targets.
    for (int round = 0; round < 200; ++round) {
        const Shape& shape = shapes[static_cast<std::size_t>(round) % shapes.size()];
        std::string junk;
        const int length = std::uniform_int_distribution<int>(1, 200)(rng);
        for (int i = 0; i < length; ++i) {
            junk.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)));
        }
        // Methods change every 3 rounds and shapes every 8, so 24 rounds cover each pairing. The
        // junk may hold spaces, line breaks or NUL bytes, so it can cut the request line short.
        // Content-Length matches the three bytes of "abc".
        const std::string request = (round % 3 == 0   ? "GET "
                                     : round % 3 == 1 ? "POST "
                                                      : "\x01 ") +
                                    server->prefix() + shape.path + "?" + junk +
                                    " HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc";
        const int status = sendRawRequest(server->port(), request);
        EXPECT_LT(status, 500) << "raw request " << round;
        ++sent;
    }

    // 2400 + 800 + 200 rounds; change this sum along with any loop bound.
    EXPECT_EQ(sent, 3400);
    const RowCounts after = storage->counts();
    EXPECT_EQ(after.players, before.players);
    EXPECT_EQ(after.games, before.games);
    EXPECT_EQ(after.bookings, before.bookings);
    EXPECT_EQ(after.snapshots, before.snapshots);
    // After all that, an ordinary request must still be answered.
    EXPECT_EQ(server->get("/time", {{"uid", "0"}}).status, 200);
}

QUARZO_ON_EVERY_BACKEND(MalformedInput);

}  // namespace
}  // namespace quarzo::test
