/*
 * Cuts the white space off both ends of a nickname, then tests what is left by length and by
 * pattern.
 */
#include "ui/NicknameRule.h"

#include <regex>

namespace quarzo {

namespace {
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
}

std::string NicknameRule::Trimmed(std::string_view input) {
    const std::size_t first = input.find_first_not_of(kWhiteSpace);
    // Empty or blank input has no first character to keep.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = input.find_last_not_of(kWhiteSpace);
    return std::string(input.substr(first, last - first + 1));
}

bool NicknameRule::IsValid(std::string_view input) {
    // Compiled on the first call and kept, since building a regex is costly.
    static const std::regex pattern(PATTERN);
    const std::string name = Trimmed(input);
    // Accepted names are ASCII, so bytes are characters.
    if (name.size() < static_cast<std::size_t>(MIN_LENGTH) ||
        name.size() > static_cast<std::size_t>(MAX_LENGTH))
        return false;
    return std::regex_match(name, pattern);
}

}  // namespace quarzo
