#pragma once

#include <string>
#include <string_view>

namespace engine {

// SHA-1 (FIPS 180-4) of the bytes of `text`, as 40 hexadecimal characters without separators.
std::string sha1Hex(std::string_view text, bool upperCase);

}  // namespace engine
