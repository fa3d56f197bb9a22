/*
 * Splits URL-encoded text into decoded key/value pairs and hands them out through accessors that
 * check them. Parsing settles structure alone: escapes, repeated keys and the number of pairs.
 * What a value may contain is checked when an accessor asks for it, so a bad value under a key
 * that is not read goes unnoticed. The accessors fetch through one lookup that refuses a missing
 * key, and failures surface as a RequestError with status 400.
 */
#include "QueryValues.h"

#include <charconv>

#include "RequestError.h"
#include "common/DateTime.h"
#include "common/PercentEncoding.h"

namespace quarzo {
namespace {

[[noreturn]] void badValue(const std::string& key) {
    throw RequestError(400, "bad value: " + key);
}

// Length of the UTF-8 sequence starting at `lead`, 0 when it cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences need no overlong check
    // later.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

bool isCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is refused.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // The shift leaves just the payload bits of the lead byte: for E2 82 AC the mask is 0x0F,
        // giving 0x2, then 0x82, then 0x20AC.
        std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const bool overlong =
            (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
        if (overlong || surrogate || control || codePoint > 0x10FFFF) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

QueryValues QueryValues::parse(std::string_view text) {
    QueryValues values;
    std::size_t start = 0;
    // The last pair sets `start` to size + 1, which ends the loop; empty text makes one pass over
    // an empty pair and yields no values.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            if (values._values.size() >= MAX_PAIRS) {
                throw RequestError(400, "too many values");
            }
            // Splitting comes before decoding, so an escaped '&' or '=' stays data. Only the first
            // '=' separates: "a=b=c" gives "b=c", and a bare "a" gives an empty value.
            const std::size_t equals = pair.find('=');
            const auto key = percentDecode(pair.substr(0, equals));
            const auto value = percentDecode(
                equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            if (!key || !value) {
                throw RequestError(400, "malformed percent-encoding");
            }
            // Keys are compared decoded, so "a" and "%61" count as repeated.
            if (!values._values.emplace(*key, *value).second) {
                throw RequestError(400, "repeated key");
            }
        }
        start = end + 1;
    }
    return values;
}

const std::string& QueryValues::raw(const std::string& key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        throw RequestError(400, "missing value: " + key);
    }
    return it->second;
}

std::int64_t QueryValues::integer(const std::string& key, std::int64_t min,
                                  std::int64_t max) const {
    const std::string& text = raw(key);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars alone would stop at the first non-digit and accept the "12" of "12x".
    const bool digitsOnly =
        !text.empty() && text != "-" &&
        text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string::npos;
    std::int64_t value = 0;
    if (!digitsOnly) {
        badValue(key);
    }
    // A number too large for 64 bits passes the digit check and is caught here through `error`.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || value < min || value > max) {
        badValue(key);
    }
    return value;
}

std::string QueryValues::text(const std::string& key, std::size_t maxBytes) const {
    const std::string& text = raw(key);
    if (text.size() > maxBytes || !isCleanText(text)) {
        badValue(key);
    }
    return text;
}

std::string QueryValues::token(const std::string& key, std::size_t maxBytes,
                               std::string_view allowed) const {
    const std::string& text = raw(key);
    // An empty value passes, as it holds no character outside `allowed`.
    if (text.size() > maxBytes || text.find_first_not_of(allowed) != std::string::npos) {
        badValue(key);
    }
    return text;
}

std::int64_t QueryValues::dateTime(const std::string& key) const {
    const auto parsed = DateTime::parse(raw(key));
    if (!parsed) {
        badValue(key);
    }
    return parsed->toUnixSeconds();
}

}  // namespace quarzo
