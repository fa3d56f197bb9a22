/*
 * Checks sha1Hex against fixed digests, in both letter cases and for text with a zero byte inside.
 */
#include "engine/platform/Sha1.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Sha1Case {
    std::string text;
    std::string lowerHex;
};

TEST(Sha1Hex, MatchesKnownDigests) {
    // The last message is 56 bytes long: with one padding byte and the 8-byte length it comes to
    // 65, just over a 64-byte block, which forces a second one.
    const Sha1Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"BALL_UNLOCK_COIN_-300_20", "8cadc4dab0639dcd35c84071536cadf8f50d0577"},
        {"SINGLE_ARCADE_COIN_50_150", "2bc14a73f24a28bdbccc172b5dcfdf4d856f0d0f"},
        // FIPS 180-4 two-block message.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sha1Hex(c.text, false), c.lowerHex) << c.text;
    }
}

TEST(Sha1Hex, UpperCaseUsesCapitalHexDigits) {
    EXPECT_EQ(sha1Hex("BALL_UNLOCK_COIN_-300_20", true),
              "8CADC4DAB0639DCD35C84071536CADF8F50D0577");
}

TEST(Sha1Hex, HashesEmbeddedNulBytes) {
    // The explicit length 3 is needed: built from the pointer alone, the string would stop at the
    // zero byte and equal "a".
    const std::string withNul("a\0b", 3);
    EXPECT_NE(sha1Hex(withNul, false), sha1Hex("a", false));
    EXPECT_EQ(sha1Hex(withNul, false).size(), 40u);
}

}  // namespace
}  // namespace engine
