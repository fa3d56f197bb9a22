#pragma once
#include <string>
#include <string_view>

namespace quarzo {

// What a nickname may be: trimmed of white space at both ends, 3 to 14 characters of ASCII
// letters, digits, "_" and "-", with spaces only between the first and the last character.
// The upper bound keeps every name well inside what the game server stores (64 bytes): a name
// it refused would stop every later profile snapshot, whose reply the game does not read.
class NicknameRule {
  public:
    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_LENGTH = 14;
    static constexpr const char* PATTERN = "^[a-zA-Z0-9_\\-][a-zA-Z0-9_\\-\\ ]*[a-zA-Z0-9_\\-]$";

    // The input without white space at both ends.
    static std::string Trimmed(std::string_view input);
    // Whether the trimmed input is a nickname.
    static bool IsValid(std::string_view input);
};

}  // namespace quarzo
