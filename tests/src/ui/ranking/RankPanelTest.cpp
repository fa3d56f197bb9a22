/*
 * Checks the panel when the server answers at once: what it asks for, the tabs and rows it builds,
 * and how its list scrolls. A test scripts answers per level and period, shows the panel, and
 * compares notifications, requests and widgets. Calls that act directly, such as setActive() or
 * Choose(), let a test look at the panel before a frame brings the answer; show() and tap() run
 * frames and so look at it afterwards. Requests are counted because a showing or a change of tab
 * is expected to send exactly one.
 */
#include "RankPanelFixture.h"

// The leaderboard panel: its first showing, its rows, its tabs and its scrolling list.
namespace quarzo {
namespace {

using namespace testing_ranking;

TEST_F(RankPanelTest, TheFirstShowingAsksForTheWeekThenBuildsAndChoosesTheTabs) {
    open();
    reply("l=9901&day=7", Action::reply(ranksReply(100, 3)));
    Notices notices;
    root->setActive(true);
    EXPECT_TRUE(panel->isLoading()) << "the request goes out as the panel opens";
    frame();
    // The level is chosen before the period, and both before the answer. Two choices are
    // announced, yet the next check allows only one request.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"choose level 9901", "choose days 7",
                                                      "receive level 9901 days 7"}));
    EXPECT_EQ(rankRequests(), std::vector<std::string>{"l=9901&day=7"});

    ASSERT_NE(levelTab(9901), nullptr);
    ASSERT_NE(levelTab(9902), nullptr);
    EXPECT_EQ(levelTab(9901)->title->text(), "ENDLESS");
    EXPECT_EQ(levelTab(9902)->title->text(), "TIME LIMIT");
    EXPECT_EQ(levelTab(9901)->button->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(levelTab(9902)->button->color(), glm::vec4(1.0f));
    // y grows upwards, so the second tab lies one spacing below the first.
    EXPECT_EQ(levelTab(9902)->transform().localPosition().y -
                  levelTab(9901)->transform().localPosition().y,
              -RankPracticePanel::TAB_SPACING);
    for (int days : RankPanelTemplate::PERIODS) {
        SCOPED_TRACE(days);
        RankPeriod* tab = periodTab(days);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->selected, days == 7);
        EXPECT_EQ(tab->transform().localScale().x, days == 7 ? RankPeriod::SELECTED_SCALE : 1.0f);
        EXPECT_EQ(tab->text->color().a, days == 7 ? 1.0f : 0.5f);
    }
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(rows().size(), 3u);

    // A later showing asks again for what it showed, and builds no second set of tabs.
    root->setActive(false);
    // Cleared so that the last check sees only the second showing: an answer, and no choice of
    // tabs.
    notices.seen.clear();
    show();
    EXPECT_EQ(rankRequests().size(), 2u);
    EXPECT_EQ(rankRequests()[1], "l=9901&day=7");
    EXPECT_EQ(panel->levelsNode->children().size(), 2u);
    EXPECT_EQ(notices.seen, std::vector<std::string>{"receive level 9901 days 7"});
}

TEST_F(RankPanelTest, RowsShowPlaceMedalAvatarNameScoreTimeAndThePlayersOwnRow) {
    open();
    // Set before the rows are built, because uid 502 decides which of them gets the own-row
    // background.
    DataPlayer::getInstance().setUid(502);
    // Ages count from the server's noon on 10 March: 11:30 is 30 minutes back, 09:00 the day
    // before is 1 day and 3 hours and so Yesterday, and noon on 1 March is 9 days. The empty name
    // of uid 501 is replaced by the generated one: sqrt(sqrt(602) + 29) is 7.316808..., which
    // gives u7316808.
    reply("l=9901&day=7",
          Action::reply(
              R"({"ranks":[)"
              R"({"uid":500,"uname":"ann","avatar":4,"score":90,"time":"2026-03-10 11:30:00"},)"
              R"({"uid":501,"uname":"","avatar":0,"score":80,"time":"2026-03-09 09:00:00"},)"
              R"({"uid":502,"uname":"me","avatar":7,"score":70,"time":"2026-03-01 12:00:00"},)"
              R"({"uid":503,"uname":"dan","avatar":2,"score":60,"time":"2026-03-10 07:00:00"}]})"));
    show();
    const auto items = rows();
    ASSERT_EQ(items.size(), 4u);
    const struct {
        const char* rank;
        bool medal;
        const char* name;
        const char* score;
        const char* ago;
        bool own;
    } expected[] = {
        {"1", true, "ann", "90", "30 Minutes", false},
        {"2", true, "u7316808", "80", "Yesterday", false},
        {"3", true, "me", "70", "9 Days Ago", true},
        {"4", false, "dan", "60", "5 Hours", false},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        RankPracticeItem& item = *items[i];
        EXPECT_EQ(item.rankText->text(), expected[i].rank);
        EXPECT_EQ(item.crownIcon->gameObject().activeSelf(), expected[i].medal);
        EXPECT_EQ(item.nameText->text(), expected[i].name);
        EXPECT_EQ(item.scoreText->text(), expected[i].score);
        EXPECT_EQ(item.timeText->text(), expected[i].ago);
        EXPECT_EQ(item.bg->gameObject().activeSelf(), expected[i].own);
        EXPECT_NE(item.avatarIcon->overrideSprite.texture, nullptr) << "the avatar sprite loads";
    }
    EXPECT_EQ(items[0]->crownIcon->overrideSprite.texture,
              ui::loadSprite("Sprites/medal_1").texture);
    EXPECT_EQ(items[1]->avatarIcon->overrideSprite.texture,
              ui::loadSprite("Sprites/avatars/1").texture)
        << "avatar 0 shows avatar 1";
}

TEST_F(RankPanelTest, ChoosingATabShowsItsCachedRowsAtOnceThenAsks) {
    open();
    reply("l=9901&day=7", Action::reply(ranksReply(100, 3)));
    reply("l=9902&day=7", Action::reply(ranksReply(200, 5)));
    show();
    tap("RankLevelTab9902");
    EXPECT_EQ(panel->level, 9902);
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(levelTab(9902)->button->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(levelTab(9901)->button->color(), glm::vec4(1.0f));

    // Back to the arcade list: its cached rows show in the frame of the tap, under the
    // indicator, before the fresh reply (which now has another row) replaces them.
    reply("l=9901&day=7", Action::reply(ranksReply(100, 4)));
    const std::size_t asked = rankRequests().size();
    // Called directly, because tap() runs two frames and the 3 cached rows would already have
    // given way to the 4 new ones.
    levelTab(9901)->Choose();
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_TRUE(panel->isLoading());
    frame();
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(rankRequests().size(), asked + 1);

    // The tab already shown sends nothing.
    tap("RankLevelTab9901");
    tap("RankPeriod7");
    EXPECT_EQ(rankRequests().size(), asked + 1);

    // Closed and shown again, the panel asks for the level and period it showed last.
    tap("RankPeriod30");
    tap(RankPanelTemplate::CLOSE_BUTTON);
    EXPECT_FALSE(root->activeSelf());
    show();
    EXPECT_EQ(rankRequests().back(), "l=9901&day=30");
    EXPECT_TRUE(periodTab(30)->selected);
    EXPECT_EQ(levelTab(9901)->button->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

// Switching tabs while a reply is out: the late reply (or failure) of the period left behind
// must not land under the tab now shown.

TEST_F(RankPanelTest, WithoutLevelTabsThePeriodIsStillChosenAndInitLevelPicksTheLevel) {
    open();
    GameObject* levels = panel->levelsNode.get();
    // Has to happen before the first showing, which is when the tabs are built. The raw pointer
    // above keeps the node within reach to check that it stayed empty.
    panel->levelsNode = nullptr;
    Notices notices;
    show();
    EXPECT_TRUE(levels->children().empty()) << "no tabs are built";
    EXPECT_EQ(notices.seen.front(), "choose days 7");
    // Without tabs nothing announces a level, so the caller picks it; the period chosen before, 7
    // days, is kept in the request.
    panel->InitLevel(9902);
    frame();
    EXPECT_EQ(rankRequests().back(), "l=9902&day=7");
    EXPECT_EQ(panel->level, 9902);
}

TEST_F(RankPanelTest, AHundredRowsScrollByWheelAndDragAndANewListStartsAtTheTop) {
    open();
    reply("l=9901&day=7", Action::reply(ranksReply(1000, 100)));
    reply("l=9901&day=30", Action::reply(ranksReply(2000, 100)));
    show();
    ASSERT_EQ(rows().size(), 100u);
    frame();
    ui::RectTransform& content = ui::rectOf(*panel->content);
    // A normalized position of 1 is the top of the list, 0 the bottom.
    EXPECT_NEAR(panel->scrollView->verticalNormalizedPosition(), 1.0f, 1e-4f);

    ui::UISystem::of(*engine).refresh();
    const auto& c = ui::rectOf(panel->scrollView->gameObject()).worldCorners();
    const glm::vec2 middle = (c[0] + c[2]) * 0.5f;
    engine->input().pointerMove(middle);
    for (int i = 0; i < 4; ++i) {
        engine->input().scroll({0, -1});
        frame();
    }
    // Gives the wheel's movement a second to settle before it is measured.
    step(1.0);
    const float wheeled = content.anchoredPosition().y;
    EXPECT_NEAR(wheeled, 4 * panel->scrollView->wheelStep, 0.5f);

    // A flick: the list glides on after the finger leaves.
    engine->input().pointerDown(middle);
    frame();
    // The finger moves up 40 units a frame to 160 in all, and the content's y grows as the list
    // moves up with it.
    for (int i = 1; i <= 4; ++i) {
        engine->input().pointerMove(middle + glm::vec2(0, 40.0f * i));
        frame();
    }
    engine->input().pointerUp(middle + glm::vec2(0, 160));
    frame();
    const float released = content.anchoredPosition().y;
    step(0.5);
    EXPECT_GT(content.anchoredPosition().y, released + 50) << "inertia carries it on";

    tap("RankPeriod30");
    // Exactly 0: the new list keeps neither the offset nor the speed of the old one.
    EXPECT_EQ(content.anchoredPosition().y, 0.0f);
    EXPECT_EQ(rows().front()->data().uid, 2000);
}

}  // namespace
}  // namespace quarzo
