#include "common/PercentEncoding.h"

#include <string>

#include <gtest/gtest.h>

namespace quarzo {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEscapesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"2024-03-05 10:20:30", "2024-03-05%2010%3A20%3A30"},
        {"+&=%/?#", "%2B%26%3D%25%2F%3F%23"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\xFF", 2), "%00%FF"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(percentEncode(plain), encoded) << plain;
    }
}

TEST(PercentDecode, DecodesEscapesAndPlus) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"a%20b", "a b"},       {"a+b", "a b"},
        {"%2b%2B", "++"},   {"%c3%A9", "\xC3\xA9"}, {"%00", std::string("\0", 1)},
        {"plain", "plain"},
    };
    for (const auto& [encoded, plain] : cases) {
        const auto decoded = percentDecode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, plain) << encoded;
    }
}

TEST(PercentDecode, RefusesMalformedEscapes) {
    for (const char* bad : {"%", "%2", "a%", "%G0", "%0g", "%%20", "abc%2"}) {
        EXPECT_FALSE(percentDecode(bad).has_value()) << bad;
    }
}

TEST(PercentEncoding, RoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    const auto decoded = percentDecode(percentEncode(all));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, all);
}

}  // namespace
}  // namespace quarzo
