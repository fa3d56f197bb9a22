/*
 * Checks both directions of the wire format without a server: request URLs are built and masked
 * for the log, and reply bodies are parsed into an object whose members are read leniently. The
 * URL cases compare whole strings, so the order of parameters counts as well as their encoding.
 * The reply cases pin down which odd inputs still give a value and which give nothing.
 */
#include <gtest/gtest.h>

#include "config/ZavGameConfig.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"

namespace quarzo {
namespace {

TEST(ServerUrlsTest, EveryValueIsPercentEncodedAfterTheUid) {
    // The named builders below start from this static, so it must be set before them, and it stays
    // set for later tests in the same process. Query takes its base as an argument instead.
    ZavGameConfig::homeUrl = "https://games.example.com/quarzo";
    EXPECT_EQ(ServerUrls::login(0, "1.2.0", "ab12", "Linux x86_64", 720, 1280),
              "https://games.example.com/quarzo/login?uid=0&ver=1.2.0&did=ab12&model=Linux%20x86_64"
              "&width=720&height=1280");
    EXPECT_EQ(ServerUrls::time(7), "https://games.example.com/quarzo/time?uid=7");
    EXPECT_EQ(ServerUrls::queryUser(7), "https://games.example.com/quarzo/queryuser?uid=7");
    EXPECT_EQ(ServerUrls::snapshot(7), "https://games.example.com/quarzo/snapshot?uid=7");
    EXPECT_EQ(ServerUrls::booking(7), "https://games.example.com/quarzo/booking?uid=7");
    EXPECT_EQ(ServerUrls::queryRank(7, "1.0", 9901, 7),
              "https://games.example.com/quarzo/queryrank?uid=7&ver=1.0&l=9901&day=7");
    // Encoding works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9, a space becomes %20
    // and a colon %3A. A negative uid is written as it is.
    EXPECT_EQ(ServerUrls::Query("https://h/q", "/x", -1)
                  .add("t", *DateTime::parse("2024-03-05 10:20:30"))
                  .add("n", "a+b/c?d&e=f\xC3\xA9")
                  .str(),
              "https://h/q/x?uid=-1&t=2024-03-05%2010%3A20%3A30&n=a%2Bb%2Fc%3Fd%26e%3Df%C3%A9");
}

TEST(ServerUrlsTest, LoggedUrlsHideTheDeviceProof) {
    EXPECT_EQ(ServerUrls::forLog("https://h/quarzo/login?uid=0&ver=1.0&did=ab12cd&model=x"),
              "https://h/quarzo/login?uid=0&ver=1.0&did=***&model=x");
    EXPECT_EQ(ServerUrls::forLog("https://h/quarzo/report_booking?uid=7&did=9"),
              "https://h/quarzo/report_booking?uid=7&did=***");
    EXPECT_EQ(ServerUrls::forLog("https://h/quarzo/time?uid=7"), "https://h/quarzo/time?uid=7");
}

TEST(ServerReplyTest, ReadsNumbersLeniently) {
    // Quoted digits are read with spaces around them dropped, 3.9 is cut to 3 and true counts as
    // 1. The value of big is 2^32, which fits 64 bits but not 32; huge is 2^64 - 1 and fits
    // neither.
    const ServerReply reply = ServerReply::parse(
        R"( {"a":7,"b":"12","c":" 13 ","d":3.9,"e":true,"f":"x","g":null,"h":[1],"big":4294967296,"huge":18446744073709551615} )");
    EXPECT_TRUE(reply.isObject());
    EXPECT_EQ(reply.int64("a"), 7);
    EXPECT_EQ(reply.int64("b"), 12);
    EXPECT_EQ(reply.int64("c"), 13);
    EXPECT_EQ(reply.int64("d"), 3);
    EXPECT_EQ(reply.int64("e"), 1);
    EXPECT_EQ(reply.int64("f"), std::nullopt);
    EXPECT_EQ(reply.int64("g"), std::nullopt);
    EXPECT_EQ(reply.int64("h"), std::nullopt);
    EXPECT_EQ(reply.int64("missing"), std::nullopt);
    EXPECT_EQ(reply.int64("big"), 4294967296LL);
    EXPECT_EQ(reply.int32("big"), std::nullopt);
    EXPECT_EQ(reply.int64("huge"), std::nullopt);
    EXPECT_TRUE(reply.has("a"));
    // A null counts as absent, though the key is there.
    EXPECT_FALSE(reply.has("g"));
    EXPECT_EQ(reply.text("b"), "12");
    EXPECT_EQ(reply.text("a"), "7");
    EXPECT_EQ(reply.text("g"), "");
}

TEST(ServerReplyTest, AnythingButAnObjectHasNoMembers) {
    // Broken JSON and valid JSON of another kind end the same way. Even member() on such a reply
    // gives something that can be asked again, so lookups can be chained without a check between
    // them.
    for (const char* text :
         {"", "garbage", "[1,2]", "\"text\"", "42", "<html></html>", "{\"a\":"}) {
        const ServerReply reply = ServerReply::parse(text);
        EXPECT_FALSE(reply.isObject()) << text;
        EXPECT_FALSE(reply.has("ret")) << text;
        EXPECT_FALSE(reply.member("user").isObject()) << text;
    }
    EXPECT_EQ(ServerReply::trimmed(" \t{\"x\":1}\r\n"), "{\"x\":1}");
    EXPECT_EQ(ServerReply::parse(R"({"user":{"k":"v"}})").member("user").text("k"), "v");
}

TEST(ServerReplyTest, UsableRet) {
    struct Case {
        const char* text;
        bool usable;
    };
    // This is neither a test for presence nor for truth: 0 and "0" are usable, while false, an
    // empty string and null are not.
    for (const Case& c :
         {Case{R"({"ret":0})", true}, Case{R"({"ret":"0"})", true}, Case{R"({"ret":1})", true},
          Case{R"({"ret":true})", true}, Case{R"({"ret":false})", false},
          Case{R"({"ret":""})", false}, Case{R"({"ret":null})", false}, Case{R"({})", false},
          Case{"oops", false}})
        EXPECT_EQ(ServerReply::parse(c.text).isUsable("ret"), c.usable) << c.text;
}

}  // namespace
}  // namespace quarzo
