#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarzo {

// Encodes every byte outside the RFC 3986 unreserved set (A-Z a-z 0-9 - . _ ~) as %XX with
// upper-case hex digits; a space becomes %20.
std::string percentEncode(std::string_view text);

// Decodes %XX escapes (either case) and '+' as a space. Empty when an escape is cut short or
// is not hexadecimal. The result is raw bytes: it is not checked for UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace quarzo
