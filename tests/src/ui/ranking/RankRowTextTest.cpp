/*
 * Checks two text helpers of a leaderboard row, the age of a score and the name made for a player
 * from the uid, without engine or server. Both are static and take plain values, so tables simply
 * pair each input with its exact text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "ui/RankPracticeItem.h"

namespace quarzo {
namespace {

TEST(RankRowTextTest, TimeAgoTextsFollowTheSpansWholeDaysHoursAndMinutes) {
    // Adds the parts to one length of time, so (1, 3, 0) is 27 hours and reads Yesterday, as its
    // whole days are 1.
    const auto span = [](int days, int hours, int minutes, int seconds = 0) {
        return TimeSpan::fromDays(days) + TimeSpan::fromHours(hours) +
               TimeSpan::fromMinutes(minutes) + TimeSpan::fromSeconds(seconds);
    };
    // Parts are cut, not rounded: 23 hours 59 minutes stays 23 Hours. Anything under a minute,
    // zero and negative spans included, is raised to 1 Minutes.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {span(0, 0, 0, 30), "1 Minutes"},
        {span(0, 0, 0, 0), "1 Minutes"},
        {span(0, 0, 1, 59), "1 Minutes"},
        {span(0, 0, 59), "59 Minutes"},
        {span(0, 1, 0), "1 Hours"},
        {span(0, 1, 5), "1 Hours"},
        {span(0, 23, 59), "23 Hours"},
        {span(1, 0, 0), "Yesterday"},
        {span(1, 3, 0), "Yesterday"},
        {span(1, 23, 59), "Yesterday"},
        {span(2, 0, 0), "2 Days Ago"},
        {span(5, 0, 0), "5 Days Ago"},
        {span(29, 23, 0), "29 Days Ago"},
        // A row stamped after the server clock's now (the clock not yet set reads 1970).
        {-span(0, 0, 5), "1 Minutes"},
        {-span(3, 4, 0), "1 Minutes"},
        {DateTime::fromUnixSeconds(0) - *DateTime::parse("2026-01-05 10:00:00"), "1 Minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankPracticeItem::TimeAgoText(c.span), c.text) << c.span.ticks();
}

TEST(RankRowTextTest, GeneratedNamesComeFromTheUidAlone) {
    // "u" and the integer part of fmod(sqrt(sqrt(uid + 101) + 29) * 1e6, 987654321).
    const struct {
        std::int64_t uid;
        const char* name;
    } cases[] = {
        {0, "u6248989"},  // sqrt(sqrt(101) + 29) = 6.2489893...
        {1, "u6252959"},
        {1000, "u7885513"},
        {123456789, "u105546746"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankPracticeItem::GeneratedName(c.uid), c.name) << c.uid;

    std::set<std::string> names;
    for (std::int64_t uid = 1; uid <= 2000; ++uid) {
        const std::string name = RankPracticeItem::GeneratedName(uid);
        EXPECT_EQ(name, RankPracticeItem::GeneratedName(uid)) << "the same uid, the same name";
        EXPECT_EQ(name[0], 'u');
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 2000u) << "neighbouring players get names of their own";
    // The ends of the range give a name, not a failure: below -101 as 0, the top saturated.
    EXPECT_EQ(RankPracticeItem::GeneratedName(-5000), "u5385164");
    // The sum uid + 101 would overflow here, so it stays at the largest value; the scaled root is
    // then about 5.5e10, and only this case is large enough for fmod to change it.
    EXPECT_EQ(RankPracticeItem::GeneratedName(std::numeric_limits<std::int64_t>::max()),
              "u788000078");
}

}  // namespace
}  // namespace quarzo
