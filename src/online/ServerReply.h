#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzo {

// A game server reply read as one JSON object, never failing: a text that is not a JSON object
// reads as an object without members. Numbers are read leniently, as the server's values may
// come as JSON numbers or as decimal texts.
class ServerReply {
  public:
    static ServerReply parse(std::string_view text);
    // White space removed at both ends.
    static std::string trimmed(std::string_view text);
    // `trimmed(text)` as log lines show it: the text values of "tok" (a session credential)
    // and "code" (a recovery code) are replaced by "***", so the log never holds them.
    static std::string forLog(std::string_view text);

    bool isObject() const;
    // The member exists and is not null.
    bool has(const std::string& key) const;
    // A JSON integer, a JSON number truncated, a decimal text, or a boolean as 1 or 0; none for
    // anything else (missing, null, other texts, arrays, objects).
    std::optional<std::int64_t> int64(const std::string& key) const;
    // As int64, when it fits in 32 bits.
    std::optional<int> int32(const std::string& key) const;
    // A JSON text as is; any other present value as its JSON text; "" when missing or null.
    std::string text(const std::string& key) const;
    // The member as a reply of its own (an object without members when it is not an object).
    ServerReply member(const std::string& key) const;
    // Whether the member is a JSON array.
    bool isArray(const std::string& key) const;
    // The elements of an array member, each as a reply of its own (an element that is not an
    // object reads as an object without members); empty when the member is not an array.
    std::vector<ServerReply> elements(const std::string& key) const;
    // "ret" of the login: present, not null, not false and not an empty text.
    bool isUsable(const std::string& key) const;

  private:
    std::shared_ptr<const nlohmann::json> value_;
    const nlohmann::json* find(const std::string& key) const;
};

}  // namespace quarzo
