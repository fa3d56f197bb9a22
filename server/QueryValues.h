#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quarzo {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF) and holds no control characters (C0, DEL, C1).
bool isCleanText(std::string_view text);

// The decoded key/value pairs of a query string or URL-encoded form. Every accessor checks its
// value and throws RequestError(400) naming the key when the value is missing or out of range.
class QueryValues {
  public:
    static constexpr std::size_t MAX_PAIRS = 64;

    // Refuses malformed percent escapes, repeated keys and more than MAX_PAIRS pairs.
    static QueryValues parse(std::string_view text);

    bool has(const std::string& key) const { return _values.count(key) > 0; }
    // Strict decimal: an optional '-', digits only, within [min, max].
    std::int64_t integer(const std::string& key, std::int64_t min, std::int64_t max) const;
    // Clean text (see isCleanText) of at most maxBytes bytes.
    std::string text(const std::string& key, std::size_t maxBytes) const;
    // Text of at most maxBytes bytes, each one of `allowed`.
    std::string token(const std::string& key, std::size_t maxBytes, std::string_view allowed) const;
    // "yyyy-MM-dd HH:mm:ss" read as UTC, returned as Unix seconds.
    std::int64_t dateTime(const std::string& key) const;

  private:
    const std::string& raw(const std::string& key) const;

    std::unordered_map<std::string, std::string> _values;
};

}  // namespace quarzo
