/*
 * Puts the panel through slow, failing and empty answers, and checks the loading, failed and empty
 * states together with the rows. Each test scripts the answer for a level and period, causes a
 * request by showing the panel, touching a tab or tapping retry, and runs frames to let the answer
 * in. The two tests with case tables open and close the engine for each case, so that no panel
 * state passes from one to the next.
 */
#include "RankPanelFixture.h"

// The leaderboard panel while answers are late, fail or bring no rows.
namespace quarzo {
namespace {

using namespace testing_ranking;

TEST_F(RankPanelTest, ALateAnswerForAPeriodNoLongerShownIsIgnored) {
    const struct {
        const char* name;
        Action late;
    } cases[] = {
        {"rows", Action::reply(ranksReply(700, 6))},
        {"failure", Action::close()},
        {"error page", Action::reply("<html>503</html>", 503)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        Action late = c.late;
        late.delayMs = 300;  // the week's answer comes well after the day's
        reply("l=9901&day=7", late);
        reply("l=9901&day=1", Action::reply(ranksReply(100, 2)));
        Notices notices;
        root->setActive(true);
        // No frame has run since the panel was shown, so both requests are out when the next one
        // does. The day's answer is then ready first and the week's, held back 300 ms, arrives
        // last.
        periodTab(1)->Touch();  // before the week's answer
        frame();
        EXPECT_EQ(rankRequests(), (std::vector<std::string>{"l=9901&day=7", "l=9901&day=1"}));
        // A page with status 503 is a Reply too, so the kind alone does not tell whether rows
        // came.
        const bool rowsCame = c.late.kind == Action::Kind::Reply && c.late.status == 200;
        ASSERT_EQ(notices.seen.back(),
                  rowsCame ? "receive level 9901 days 7" : "fail level 9901 days 7")
            << "the week's answer came last";
        EXPECT_EQ(panel->daysRange, 1);
        EXPECT_TRUE(periodTab(1)->selected);
        ASSERT_EQ(rows().size(), 2u) << "the day's rows stay under the day's tab";
        EXPECT_EQ(rows()[0]->data().uid, 100);
        EXPECT_FALSE(panel->isLoading());
        EXPECT_FALSE(panel->isFailed());
        close();
    }
}

TEST_F(RankPanelTest, AFailedRequestEndsTheLoadingWithARetry) {
    const struct {
        const char* name;
        Action failure;
    } cases[] = {
        {"no connection", Action::close()},
        {"error page", Action::reply("<html>502 Bad Gateway</html>", 502)},
        {"not JSON", Action::reply("upstream timed out")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        reply("l=9901&day=7", c.failure);
        show();
        EXPECT_FALSE(panel->isLoading());
        EXPECT_TRUE(panel->isFailed());
        EXPECT_FALSE(activeSelf(panel->emptyNode)) << "no connection is not an empty list";
        EXPECT_TRUE(rows().empty());

        reply("l=9901&day=7", Action::reply(ranksReply(100, 3)));
        tap(RankPanelTemplate::RETRY_BUTTON);
        // One request from the showing and one from the retry; the two frames of the tap are
        // enough for the new answer to land.
        EXPECT_EQ(rankRequests().size(), 2u);
        EXPECT_FALSE(panel->isFailed());
        EXPECT_FALSE(panel->isLoading());
        EXPECT_EQ(rows().size(), 3u);

        // Failing again later: the rows already shown stay under the message.
        reply("l=9901&day=7", c.failure);
        root->setActive(false);
        show();
        EXPECT_TRUE(panel->isFailed());
        EXPECT_EQ(rows().size(), 3u);
        close();
    }
}

TEST_F(RankPanelTest, AnEmptyListSaysSoAndAnotherLevelsReplyChangesNothing) {
    open();
    reply("l=9901&day=7", Action::reply("{\"ranks\":[]}"));
    show();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(activeSelf(panel->emptyNode));
    EXPECT_FALSE(panel->isLoading());

    // While a request is out, a reply for another level (or another period) is not this list's.
    reply("l=9901&day=1", Action::reply(ranksReply(100, 3)));
    periodTab(1)->Touch();
    // No frame has run since the touch, so the answer cannot have been taken in yet.
    EXPECT_TRUE(panel->isLoading());
    EXPECT_FALSE(activeSelf(panel->emptyNode));
    // Each pair differs from the list on screen, level 9901 and 1 day, in just one value, so a
    // panel that compared only the level or only the period would fail here.
    for (auto [level, days] : {std::pair{9902, 1}, std::pair{9901, 30}}) {
        GenericDictionary other;
        other.Add("level", level);
        other.Add("days", days);
        NotificationCenter::getInstance().Notify(NotificationCenter::RANK_RECEIVE, &other);
        NotificationCenter::getInstance().Notify(RankController::RANK_FAIL, &other);
        EXPECT_TRUE(panel->isLoading());
        EXPECT_FALSE(panel->isFailed());
        EXPECT_TRUE(rows().empty());
    }
    frame();
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_FALSE(activeSelf(panel->emptyNode));
}

}  // namespace
}  // namespace quarzo
