// The server's query-string and form parsing (QueryValues, percent-decoding) and each of its
// checked accessors, on any text. Parsing either refuses with 400 or gives values; every value
// an accessor hands out holds to the accessor's promise, and every refusal is a 400.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QueryValues.h"
#include "RequestError.h"
#include "common/DateTime.h"
#include "common/PercentEncoding.h"

using namespace quarzo;

namespace {

// Serves both as the alphabet handed to the token accessor and as the set its result is checked
// against, so the two cannot drift apart.
constexpr std::string_view kDigits = "0123456789";

// The decoded keys of the text, as the parser should see them.
std::vector<std::string> keysOf(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    // The bound is inclusive so that start may equal the size after a trailing '&', where substr
    // still gives an empty pair. For "a=1&&b" (size 6) start goes 0, 4, 5, 7: the pairs are "a=1",
    // an empty one that is skipped, and "b".
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        // Without '=' find gives npos, so the whole pair is the key; a key that does not decode is
        // left out.
        if (!pair.empty())
            if (auto key = percentDecode(pair.substr(0, pair.find('='))))
                keys.push_back(*key);
        start = end + 1;
    }
    return keys;
}

// Passes when the read returns or throws a RequestError with status 400; an exception of another
// type is not caught here and ends the run.
template <typename Read>
void refusedAs400(Read read, const std::string& key) {
    try {
        read();
    } catch (const RequestError& error) {
        fuzz::check(error.status() == 400, "a value refused with another status", key);
    }
}

// Expects a key from keysOf for the same text that values was parsed from, or the first check
// fails.
void readEveryWay(const QueryValues& values, const std::string& key) {
    fuzz::check(values.has(key), "a key of the text is missing", key);
    refusedAs400(
        [&] {
            const std::int64_t v = values.integer(key, -1000, 1000);
            fuzz::check(v >= -1000 && v <= 1000, "an integer outside its range", key);
        },
        key);
    // The full range leaves no bound to check, so only the manner of refusal matters.
    refusedAs400([&] { (void)values.integer(key, INT64_MIN, INT64_MAX); }, key);
    refusedAs400(
        [&] {
            const std::string t = values.text(key, 64);
            fuzz::check(t.size() <= 64 && isCleanText(t), "a text that is not clean", key);
        },
        key);
    refusedAs400(
        [&] {
            const std::string t = values.token(key, 16, kDigits);
            fuzz::check(t.size() <= 16 && t.find_first_not_of(kDigits) == std::string::npos,
                        "a token with other characters", key);
        },
        key);
    refusedAs400(
        [&] {
            // Only that the printed form parses again is checked, not that it gives the same
            // seconds.
            const std::int64_t seconds = values.dateTime(key);
            const std::string again = DateTime::fromUnixSeconds(seconds).format();
            fuzz::check(DateTime::parse(again).has_value(), "a date-time that does not print",
                        again);
        },
        key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytes(data, size);

    const auto decoded = percentDecode(percentEncode(text));
    // The optional is tested before it is dereferenced.
    fuzz::check(decoded && *decoded == text, "percent-encoding does not round-trip");
    (void)isCleanText(text);

    try {
        const QueryValues values = QueryValues::parse(text);
        // Reached only once parse has accepted the text; a repeated key is simply read again.
        for (const std::string& key : keysOf(text))
            readEveryWay(values, key);
        refusedAs400([&] { (void)values.integer("no such key", 0, 1); }, "no such key");
    } catch (const RequestError& error) {
        fuzz::check(error.status() == 400, "a query refused with another status");
    }
    return 0;
}
