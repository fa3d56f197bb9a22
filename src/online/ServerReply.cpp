/*
 * Gives lenient, typed access to a JSON reply whose fields may be missing or of another type.
 * parse() keeps the document only when its root is an object; the keyed accessors look fields up
 * through find() and answer a mismatch with an empty value. member() and elements() return views
 * that share ownership of the whole document. trimmed() and forLog() work on the raw text and need
 * no parsed reply.
 */
#include "online/ServerReply.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace quarzo {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

ServerReply ServerReply::parse(std::string_view text) {
    ServerReply reply;
    auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // A null value_ stands for malformed text and for valid JSON with another root, such as an
    // array.
    if (!parsed.is_discarded() && parsed.is_object())
        reply.value_ = std::make_shared<const nlohmann::json>(std::move(parsed));
    return reply;
}

// Masks string values on the raw text, so a body that isn't JSON can go through too: {"tok":"ab"}
// becomes {"tok":"***"}.
std::string ServerReply::forLog(std::string_view text) {
    std::string out = trimmed(text);
    for (const std::string_view key : {"\"tok\"", "\"code\""}) {
        std::size_t at = 0;
        while ((at = out.find(key, at)) != std::string::npos) {
            std::size_t i = at + key.size();
            while (i < out.size() && (out[i] == ' ' || out[i] == ':'))
                ++i;
            // Moves past the key before the `continue` below; otherwise find() would return the
            // same key for ever.
            at = i;
            if (i >= out.size() || out[i] != '"')
                continue;
            std::size_t end = i + 1;
            // A backslash skips the next character too, so an escaped quote doesn't end the value.
            // That step can overshoot the text, hence the min() below.
            while (end < out.size() && out[end] != '"')
                end += out[end] == '\\' ? 2 : 1;
            out.replace(i + 1, std::min(end, out.size()) - i - 1, "***");
            // Steps over the opening quote, three stars and closing quote. Past the end of an
            // unterminated value, find() simply returns npos.
            at = i + 5;
        }
    }
    return out;
}

std::string ServerReply::trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool ServerReply::isObject() const {
    return value_ != nullptr;
}

// The pointer leads into the shared document and is valid only while some reply still holds it.
const nlohmann::json* ServerReply::find(const std::string& key) const {
    if (!value_)
        return nullptr;
    const auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool ServerReply::has(const std::string& key) const {
    const nlohmann::json* value = find(key);
    return value && !value->is_null();
}

std::optional<std::int64_t> ServerReply::int64(const std::string& key) const {
    const nlohmann::json* value = find(key);
    if (!value)
        return std::nullopt;
    // An unsigned value above the int64 maximum gives none instead of wrapping to a negative
    // number.
    if (value->is_number_integer())
        return value->is_number_unsigned() &&
                       value->get<std::uint64_t>() >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::nullopt
                   : std::optional<std::int64_t>(value->get<std::int64_t>());
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // The limit lies just below 2^63, about 9.22e18, so the cast can't overflow. It drops the
        // fraction: 3.7 gives 3 and -3.7 gives -3.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_string()) {
        const std::string text = trimmed(value->get<std::string>());
        std::int64_t parsed = 0;
        // from_chars skips no whitespace, hence the trim, and the whole text must be consumed:
        // "12" gives 12, "12a" none.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
            return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

std::optional<int> ServerReply::int32(const std::string& key) const {
    const auto value = int64(key);
    // Out of range gives none rather than a cut-off number: 3000000000 is refused.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::string ServerReply::text(const std::string& key) const {
    const nlohmann::json* value = find(key);
    if (!value || value->is_null())
        return "";
    if (value->is_string())
        return value->get<std::string>();
    // Other types come back as JSON text, so the number 7 reads as "7".
    return value->dump();
}

ServerReply ServerReply::member(const std::string& key) const {
    ServerReply child;
    const nlohmann::json* value = find(key);
    if (value && value->is_object())
        child.value_ = std::shared_ptr<const nlohmann::json>(value_, value);
    return child;
}

bool ServerReply::isArray(const std::string& key) const {
    const nlohmann::json* value = find(key);
    return value && value->is_array();
}

std::vector<ServerReply> ServerReply::elements(const std::string& key) const {
    std::vector<ServerReply> out;
    const nlohmann::json* value = find(key);
    if (!value || !value->is_array())
        return out;
    // Sized up front so positions match the array: an element that isn't an object stays an empty
    // reply, and readRanks() can count ranks by index.
    out.resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i)
        if ((*value)[i].is_object())
            out[i].value_ = std::shared_ptr<const nlohmann::json>(value_, &(*value)[i]);
    return out;
}

bool ServerReply::isUsable(const std::string& key) const {
    const nlohmann::json* value = find(key);
    if (!value || value->is_null())
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string())
        return !value->get<std::string>().empty();
    // Any number is usable, 0 included, which LoginReply needs because a "ret" of 0 means success.
    return true;
}

}  // namespace quarzo
