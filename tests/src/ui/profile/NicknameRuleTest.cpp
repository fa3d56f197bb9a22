#include <gtest/gtest.h>

#include <string>

#include "ui/NicknameRule.h"

namespace quarzo {
namespace {

TEST(NicknameRuleTest, AcceptsExactlyTheNamesOfTheRule) {
    const struct {
        const char* input;
        bool valid;
    } cases[] = {
        {"ab", false},                 // too short
        {" ab ", false},               // trimmed to two
        {"a b", true},                 // a blank between letters
        {"-a-", true},                 // hyphens at both ends
        {"_x_", true},                 // underscores too
        {"ab!", false},                // punctuation
        {"a  b", true},                // two blanks inside
        {"caf\xC3\xA9", false},        // an accented letter
        {"\xC3\xA9t\xC3\xA9", false},  // accented letters only
        {"abc", true},                 // the shortest
        {"abcdefghijklmn", true},      // 14, the longest
        {"abcdefghijklmno", false},    // 15: the server keeps names short, so does the game
        {"  Ace Shooter12  ", true},   // 14 once trimmed
        {"a\tb", false},               // only blanks inside
        {"ab\n", false},               // trimmed to two
        {"Ace\r\n", true},             // line ends are white space too
        {"", false},
        {"     ", false},
        {"12345", true},
        {"a-b_c d", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NicknameRule::IsValid(c.input), c.valid) << '"' << c.input << '"';
}

TEST(NicknameRuleTest, TrimsWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(NicknameRule::Trimmed(" \t a b \r\n"), "a b");
    EXPECT_EQ(NicknameRule::Trimmed("   "), "");
    EXPECT_EQ(NicknameRule::Trimmed("ab"), "ab");
}

}  // namespace
}  // namespace quarzo
