#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "online/RankController.h"
#include "online/TimeManager.h"
#include "ui/RankLevelTab.h"
#include "ui/RankPanelTemplate.h"
#include "ui/RankPeriod.h"
#include "ui/RankPracticeItem.h"
#include "ui/RankPracticePanel.h"

namespace quarzo {
namespace {

using engine::GameObject;
using testing_http::Action;
using testing_http::Request;
namespace ui = engine::ui;

constexpr const char* kServerNow = "2026-03-10 12:00:00";

// The "ranks" of `count` rows: uid = base + i, scores falling from `topScore`, made 2 hours ago.
std::string ranksReply(int base, int count, int topScore = 300) {
    std::string out = "{\"ranks\":[";
    for (int i = 0; i < count; ++i)
        out += fmt::format(
            "{}{{\"uid\":{},\"score\":{},\"uname\":\"p{}\",\"avatar\":{},"
            "\"time\":\"2026-03-10 10:00:00\"}}",
            i ? "," : "", base + i, topScore - i, base + i, 1 + i % 16);
    return out + "]}";
}

// Every leaderboard notification in the order sent, as "name level days" texts.
struct Notices {
    std::vector<std::string> seen;
    Notices() {
        NotificationCenter& center = NotificationCenter::getInstance();
        center.Register(NotificationCenter::RANK_RECEIVE, DelegateNoti(this, &Notices::receive));
        center.Register(RankController::RANK_FAIL, DelegateNoti(this, &Notices::fail));
        center.Register(NotificationCenter::RANK_LEVEL_CHOOSE,
                        DelegateNoti(this, &Notices::choose));
        center.Register(NotificationCenter::RANK_PERIOD_CHOOSE,
                        DelegateNoti(this, &Notices::choose));
    }
    ~Notices() {
        NotificationCenter& center = NotificationCenter::getInstance();
        center.UnRegister(NotificationCenter::RANK_RECEIVE, DelegateNoti(this, &Notices::receive));
        center.UnRegister(RankController::RANK_FAIL, DelegateNoti(this, &Notices::fail));
        center.UnRegister(NotificationCenter::RANK_LEVEL_CHOOSE,
                          DelegateNoti(this, &Notices::choose));
        center.UnRegister(NotificationCenter::RANK_PERIOD_CHOOSE,
                          DelegateNoti(this, &Notices::choose));
    }
    void receive(GenericDictionary* p) { add("receive", p); }
    void fail(GenericDictionary* p) { add("fail", p); }
    void choose(GenericDictionary* p) { add("choose", p); }
    void add(std::string line, GenericDictionary* p) {
        if (p->ContainsKey("level"))
            line += fmt::format(" level {}", p->GetValue<int>("level"));
        if (p->ContainsKey("days"))
            line += fmt::format(" days {}", p->GetValue<int>("days"));
        seen.push_back(line);
    }
};

// The panel of the start menu on a canvas, over a scripted server that answers each
// "/queryrank" by its level and period from `replies` ("l=9901&day=7" -> action).
class RankPanelTest : public testing_online::OnlineFixture {
  protected:
    void open() {
        server->setScript([this](const Request& r) {
            if (r.path == "/quarzo/time")
                return Action::reply(std::string("{\"time\":\"") + kServerNow + "\"}");
            std::lock_guard<std::mutex> lock(mutex);
            const std::size_t l = r.target.find("&l=");
            const std::string pair = l == std::string::npos ? "" : r.target.substr(l + 1);
            const auto it = replies.find(pair);
            return it == replies.end() ? Action::reply("{\"ranks\":[]}") : it->second;
        });
        openEngine();
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine->setScreenSize({720, 1280});
        holder().addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
        holder().addComponent<TimeManager>();
        holder().addComponent<RankController>();
        GameObject& canvas = ui::createCanvas("Canvas").gameObject();
        // Built the way a scene load builds it: its components wake once it is complete.
        root = &engine::instantiate(
            [](GameObject* parent) -> GameObject& { return RankPanelTemplate::build(*parent); },
            &canvas);
        panel = root->getComponent<RankPracticePanel>();
        step(0.1);  // the server clock is set
        requestsAtOpen = server->requestsTo("/quarzo/queryrank").size();
    }
    void reply(const std::string& pair, Action action) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[pair] = std::move(action);
    }
    void show() {
        root->setActive(true);
        frame();
    }
    void frame() { step(1.0 / 60.0); }
    // A finger's tap on the active object of that name: down, a frame, up, a frame.
    void tap(const std::string& name) {
        GameObject* object = GameObject::find(name);
        ASSERT_NE(object, nullptr) << name;
        ui::UISystem::of(*engine).refresh();
        const auto& c = ui::rectOf(*object).worldCorners();
        const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
        engine->input().pointerMove(centre);
        engine->input().pointerDown(centre);
        frame();
        engine->input().pointerUp(centre);
        frame();
    }
    std::vector<RankPracticeItem*> rows() const {
        std::vector<RankPracticeItem*> out;
        for (GameObject* child : panel->content->children())
            if (!child->isDestroyed())
                out.push_back(child->getComponent<RankPracticeItem>());
        return out;
    }
    // This case's leaderboard requests ("l=9901&day=7"), in the order they came.
    std::vector<std::string> rankRequests() const {
        std::vector<std::string> out;
        const auto all = server->requestsTo("/quarzo/queryrank");
        for (std::size_t i = requestsAtOpen; i < all.size(); ++i)
            out.push_back(all[i].target.substr(all[i].target.find("&l=") + 1));
        return out;
    }
    static bool activeSelf(const engine::Weak<GameObject>& o) { return o && o->activeSelf(); }
    RankLevelTab* levelTab(int level) const {
        GameObject* o = GameObject::find(RankLevelTab::OBJECT_PREFIX + std::to_string(level));
        return o ? o->getComponent<RankLevelTab>() : nullptr;
    }
    RankPeriod* periodTab(int days) const {
        GameObject* o = GameObject::find(RankPeriod::OBJECT_PREFIX + std::to_string(days));
        return o ? o->getComponent<RankPeriod>() : nullptr;
    }

    std::mutex mutex;
    std::map<std::string, Action> replies;
    GameObject* root = nullptr;
    RankPracticePanel* panel = nullptr;
    std::size_t requestsAtOpen = 0;
};

TEST_F(RankPanelTest, TheFirstShowingAsksForTheWeekThenBuildsAndChoosesTheTabs) {
    open();
    reply("l=9901&day=7", Action::reply(ranksReply(100, 3)));
    Notices notices;
    root->setActive(true);
    EXPECT_TRUE(panel->isLoading()) << "the request goes out as the panel opens";
    frame();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"choose level 9901", "choose days 7",
                                                      "receive level 9901 days 7"}));
    EXPECT_EQ(rankRequests(), std::vector<std::string>{"l=9901&day=7"});

    ASSERT_NE(levelTab(9901), nullptr);
    ASSERT_NE(levelTab(9902), nullptr);
    EXPECT_EQ(levelTab(9901)->title->text(), "ENDLESS");
    EXPECT_EQ(levelTab(9902)->title->text(), "TIME LIMIT");
    EXPECT_EQ(levelTab(9901)->button->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(levelTab(9902)->button->color(), glm::vec4(1.0f));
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
    notices.seen.clear();
    show();
    EXPECT_EQ(rankRequests().size(), 2u);
    EXPECT_EQ(rankRequests()[1], "l=9901&day=7");
    EXPECT_EQ(panel->levelsNode->children().size(), 2u);
    EXPECT_EQ(notices.seen, std::vector<std::string>{"receive level 9901 days 7"});
}

TEST_F(RankPanelTest, RowsShowPlaceMedalAvatarNameScoreTimeAndThePlayersOwnRow) {
    open();
    DataPlayer::getInstance().setUid(502);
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
        periodTab(1)->Touch();  // before the week's answer
        frame();
        EXPECT_EQ(rankRequests(), (std::vector<std::string>{"l=9901&day=7", "l=9901&day=1"}));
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
    EXPECT_TRUE(panel->isLoading());
    EXPECT_FALSE(activeSelf(panel->emptyNode));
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

TEST_F(RankPanelTest, WithoutLevelTabsThePeriodIsStillChosenAndInitLevelPicksTheLevel) {
    open();
    GameObject* levels = panel->levelsNode.get();
    panel->levelsNode = nullptr;
    Notices notices;
    show();
    EXPECT_TRUE(levels->children().empty()) << "no tabs are built";
    EXPECT_EQ(notices.seen.front(), "choose days 7");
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
    EXPECT_NEAR(panel->scrollView->verticalNormalizedPosition(), 1.0f, 1e-4f);

    ui::UISystem::of(*engine).refresh();
    const auto& c = ui::rectOf(panel->scrollView->gameObject()).worldCorners();
    const glm::vec2 middle = (c[0] + c[2]) * 0.5f;
    engine->input().pointerMove(middle);
    for (int i = 0; i < 4; ++i) {
        engine->input().scroll({0, -1});
        frame();
    }
    step(1.0);
    const float wheeled = content.anchoredPosition().y;
    EXPECT_NEAR(wheeled, 4 * panel->scrollView->wheelStep, 0.5f);

    // A flick: the list glides on after the finger leaves.
    engine->input().pointerDown(middle);
    frame();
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
    EXPECT_EQ(content.anchoredPosition().y, 0.0f);
    EXPECT_EQ(rows().front()->data().uid, 2000);
}

}  // namespace
}  // namespace quarzo
