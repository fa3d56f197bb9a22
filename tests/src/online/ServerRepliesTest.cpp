/*
 * Checks how the text of a server answer becomes typed values: each case hands a JSON string to a
 * static reader and compares the fields it fills. What is absent or unreadable comes back as an
 * empty optional, a zero or the latest date, depending on the field. The cases share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "online/ServerReplies.h"

namespace quarzo {
namespace {

TEST(ServerRepliesTest, LoginTakesOnlyThePresentKeysOfAnAcceptedReply) {
    // The uid arrives in quotes and did as a bare number, yet both end up as integers. The flags
    // come as numbers too: 2 reads as true and 0 as false.
    const LoginReply full =
        LoginReply::read(R"({"ret":0,"uid":"12","did":34,"lver":"1.3","fu":2,"showrank":0})");
    EXPECT_TRUE(full.usable);
    EXPECT_TRUE(full.accepted);
    EXPECT_EQ(full.uid, 12);
    EXPECT_EQ(full.deviceId, 34);
    EXPECT_EQ(full.latestVersion, "1.3");
    EXPECT_EQ(full.forceUpdate, true);
    EXPECT_EQ(full.showRank, false);
    EXPECT_FALSE(full.pushLuckyShot.has_value()) << "absent: the player's value stays";

    const LoginReply refused = LoginReply::read(R"({"ret":403,"uid":5})");
    EXPECT_TRUE(refused.usable);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.uid, 0) << "a refused login gives no identity";

    EXPECT_FALSE(LoginReply::read("<html>502</html>").usable);
    EXPECT_EQ(LoginReply::read(R"({"ret":0,"uid":4294967296})").uid, 0) << "beyond 32 bits";
}

TEST(ServerRepliesTest, QueryUserTimeAndReportReplies) {
    const auto user = QueryUserReply::read(
        R"({"ret":0,"user":{"luckyshot_time":"2026-03-04 05:06:07","luckyshot_fail_days":2}})");
    // Stops here on an empty optional, because the next lines read through it.
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->luckyShotTime, DateTime::fromParts(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(user->luckyShotFailDays, 2);
    EXPECT_EQ(QueryUserReply::read(R"({"ret":0,"user":{"luckyshot_time":"soon"}})")->luckyShotTime,
              DateTime::max());
    EXPECT_FALSE(QueryUserReply::read(R"({"ret":404})").has_value());

    const TimeReply time = TimeReply::read(R"({"ret":0,"time":"2026-12-25 09:30:00"})");
    EXPECT_EQ(time.text, "2026-12-25 09:30:00");
    EXPECT_EQ(time.time, DateTime::fromParts(2026, 12, 25, 9, 30, 0));
    // There is no ret key here, and the text is still kept although it doesn't parse as a time.
    const TimeReply unreadable = TimeReply::read(R"({"time":"25/12/2026"})");
    EXPECT_EQ(unreadable.text, "25/12/2026") << "logged as it came";
    EXPECT_FALSE(unreadable.time.has_value());
    EXPECT_FALSE(TimeReply::read("{}").text.has_value());

    // Outer white space and a quoted number are both accepted; zero and negative ids are not.
    EXPECT_EQ(ReportReply::acceptedId(" {\"id_in_server\":\"42\"}\n"), 42);
    EXPECT_FALSE(ReportReply::acceptedId(R"({"id_in_server":0})").has_value());
    EXPECT_FALSE(ReportReply::acceptedId(R"({"id_in_server":-3})").has_value());
    EXPECT_FALSE(ReportReply::acceptedId("accepted").has_value());
}

}  // namespace
}  // namespace quarzo
