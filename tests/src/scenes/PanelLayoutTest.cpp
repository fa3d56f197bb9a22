/*
 * Builds the game's overlays and HUD on one canvas, brings them into the states a game can reach
 * and measures the resulting rectangles. The tests play baskets or activate a panel, let slides
 * finish, call layout() and only then read boxes through boxOf(). Two shared checks carry most of
 * the geometry: expectTouchTarget() for the size and place of a button, expectClosedUp() for a
 * card's rows. The plain tests beside them cover the pure functions behind the result panel's
 * hint, its coin count and the path of the ball-in cue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/BallInCue.h"
#include "game/GameController.h"
#include "game/GameControllerTime.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavSingleOverLayer.h"
#include "scenes/GameHud.h"
#include "scenes/GameOverlays.h"
#include "sim/ZavBall.h"
#include "ui/MessageDialog.h"

namespace quarzo::testing_game {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr float kTouch = 96;
constexpr float kMargin = 48;

// A rectangle in window pixels (the test window is the 720 x 1280 reference).
struct Box {
    float left, bottom, right, top;
};

// Corner 0 serves as bottom left and corner 2 as top right, which describes the whole rectangle
// only while it is not rotated. The corners are those of the last layout, so call layout() after a
// change.
Box boxOf(GameObject& object) {
    const auto& c = ui::rectOf(object).worldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Depth first, starting with the root itself, and the first match wins. The active state is not
// looked at, so a caller that cares has to check it, as shown() does.
GameObject* childNamed(GameObject& root, const std::string& name) {
    if (root.name() == name)
        return &root;
    for (GameObject* child : root.children())
        if (GameObject* found = childNamed(*child, name))
            return found;
    return nullptr;
}

// A touch target of the look: at least 96 units each way and 48 from every screen edge.
void expectTouchTarget(GameObject& button, glm::vec2 screen) {
    // The 0.01 in each comparison absorbs float rounding: a button 95.995 wide still passes, one
    // 95.9 wide does not.
    const Box b = boxOf(button);
    const std::string name = button.name();
    EXPECT_GE(b.right - b.left, kTouch - 0.01f) << name;
    EXPECT_GE(b.top - b.bottom, kTouch - 0.01f) << name;
    EXPECT_GE(b.left, kMargin - 0.01f) << name;
    EXPECT_GE(b.bottom, kMargin - 0.01f) << name;
    EXPECT_LE(b.right, screen.x - kMargin + 0.01f) << name;
    EXPECT_LE(b.top, screen.y - kMargin + 0.01f) << name;
}

// The active rows of a column follow each other at its spacing, from its top padding to its
// bottom one: nothing hidden leaves a hole.
void expectClosedUp(GameObject& card) {
    auto* group = card.getComponent<ui::LinearLayoutGroup>();
    ASSERT_NE(group, nullptr) << card.name();
    const Box outer = boxOf(card);
    // Here padding.w is the top padding and padding.y the bottom one. The walk goes downwards, so
    // expectedTop shrinks with each row.
    float expectedTop = outer.top - group->padding.w;
    int rows = 0;
    for (GameObject* child : card.children()) {
        auto* rect = child->getComponent<ui::RectTransform>();
        // Inactive children and those that opt out of the layout take no space, so they must not
        // move expectedTop either.
        if (!child->activeSelf() || !rect || rect->ignoresLayout())
            continue;
        const Box b = boxOf(*child);
        EXPECT_NEAR(b.top, expectedTop, 0.01f) << child->name();
        expectedTop = b.bottom - group->spacing;
        ++rows;
    }
    // Without this a card with no active rows would pass the loop with nothing checked.
    EXPECT_GT(rows, 0);
    // The loop has also taken off a spacing after the last row. Adding it back gives that row's
    // bottom edge, which must lie one bottom padding above the card's.
    EXPECT_NEAR(expectedTop + group->spacing, outer.bottom + group->padding.y, 0.01f)
        << "the card ends one bottom padding under its last row";
}

class PanelLayoutTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        canvas = &ui::createCanvas("GameCanvas").gameObject();
        overlays = GameOverlays::build(*canvas, true);
        hud = GameHud::build(*canvas, true);
    }
    // Boxes are read from computed corners, so this has to run between a change to the panels and
    // a measurement of them.
    void layout() { ui::UISystem::of(*engine).refresh(); }
    glm::vec2 screen() const { return glm::vec2(engine->screenSize()); }
    GameObject& card(GameObject* layer) {
        GameObject* c = childNamed(*layer, "Card");
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // A time-limit game ended with `points` in two-point baskets on the real result panel.
    GameController& endWith(int points, int best) {
        // The best is stored before the game starts, so the finished game is judged against it.
        DataPlayer::getInstance().UpdateBestTimeMode(best);
        GameController& g = startGame(Mode::Time);
        g.overLayer = overlays.result;
        // Integer division: 10 points make five baskets, and an odd number would lose its last
        // point, so the cases use even ones.
        for (int i = 0; i < points / 2; ++i)
            ballIn(2);
        time->GameEnd();
        // The panel slides in; measuring before it has arrived would read a position on the way.
        play(0.6);  // the slide
        layout();
        return g;
    }
    // False both for an object that does not exist and for one that is hidden, itself or through a
    // parent.
    bool shown(const char* name) {
        GameObject* o = childNamed(*overlays.result, name);
        return o && o->activeInHierarchy();
    }

    GameObject* canvas = nullptr;
    GameOverlays overlays;
    GameHud hud;
};

// The lower edge counts and the best itself does not: against 100, 80 and 99 are close while 79
// and 100 are not. Small numbers follow the same rule, 4 of 5 being exactly four fifths. A score
// of 0 is never close in these cases, whatever the best.
TEST(SoCloseTest, WithinAFifthOfTheBestAndNotARecord) {
    const struct {
        int score, best;
        bool close;
    } cases[] = {{80, 100, true},   {79, 100, false}, {99, 100, true}, {100, 100, false},
                 {101, 100, false}, {4, 5, true},     {3, 5, false},   {40, 50, true},
                 {39, 50, false},   {0, 0, false},    {0, 1, false},   {0, 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZavSingleOverLayer::closeToBest(c.score, c.best), c.close)
            << c.score << " of " << c.best;
}

// What the result shows for a game against a best, and that whatever it leaves out (the
// record badge, the word of comfort, the double reward) leaves no hole.
struct ResultCase {
    const char* name;
    int points, best;
    bool record, soClose, doubleOffered;
};

class ResultPanelTest : public PanelLayoutTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultPanelTest, ShowsWhatTheGameEarnedAndClosesUpOverTheRest) {
    const ResultCase& c = GetParam();
    endWith(c.points, c.best);
    EXPECT_EQ(shown("RecordImage"), c.record);
    EXPECT_EQ(shown("SoCloseHint"), c.soClose);
    EXPECT_EQ(shown("DoubleButton"), c.doubleOffered);
    // The label keeps the best from before the game: 10 points against a best of 4 still show 4,
    // next to the record badge.
    EXPECT_EQ(overlays.overLayer->bestText->text(), std::to_string(c.best));
    expectClosedUp(card(overlays.result));
    // The double button is hidden in some cases, and a hidden button has no place to check.
    for (const char* name : {"ReplayButton", "HomeButton", "DoubleButton"})
        if (GameObject* b = childNamed(*overlays.result, name); b && b->activeInHierarchy())
            expectTouchTarget(*b, screen());
    const Box outer = boxOf(card(overlays.result));
    EXPECT_GE(outer.bottom, kMargin);
    EXPECT_LE(outer.top, screen().y - 100) << "clear of the banner strip";
}

// The cases sit on the edges of the rules. A tie (10 of 10) counts as a record, and so does 0
// against 0, though nothing earned means no double is offered. 8 of 10 is the lowest score that
// still earns the hint; 6 of 10 gets neither badge nor hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultPanelTest,
    ::testing::Values(ResultCase{"NewBestWithDouble", 10, 4, true, false, true},
                      ResultCase{"TieWithDouble", 10, 10, true, false, true},
                      ResultCase{"AtTheFifthEdge", 8, 10, false, true, true},
                      ResultCase{"FarBelow", 6, 10, false, false, true},
                      ResultCase{"NothingEarned", 0, 0, true, false, false},
                      ResultCase{"NothingEarnedBelowTheBest", 0, 10, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelLayoutTest, APaidDoubleTakesTheButtonAwayAndTheCoinsClimbOnceTheMessageCloses) {
    startAds();
    GameController& g = endWith(10, 40);
    ASSERT_EQ(g.coinReward, 11);
    // The height is taken while the double button is still there, to be compared with the height
    // once it has gone.
    const float withButton = boxOf(card(overlays.result)).top - boxOf(card(overlays.result)).bottom;
    overlays.overLayer->DoubleUpBtnCallback();
    watchVideo();
    layout();
    EXPECT_FALSE(shown("DoubleButton"));
    const float without = boxOf(card(overlays.result)).top - boxOf(card(overlays.result)).bottom;
    // The card loses the button's 96 units and the 12 of one gap, 108 in all; losing only the 96
    // would leave a doubled gap.
    EXPECT_NEAR(withButton - without, kTouch + 12, 0.01f) << "the card closes up";
    expectClosedUp(card(overlays.result));

    ui::Text& coins = *overlays.overLayer->rewarText;
    std::vector<MessageDialog*> messages;
    // The message need not stand under the overlays, so all root objects are searched.
    for (GameObject* root : engine->rootObjects())
        for (MessageDialog* d : root->getComponentsInChildren<MessageDialog>())
            messages.push_back(d);
    ASSERT_EQ(messages.size(), 1u) << "the reward's message";
    // A full second passes with the message open. Had the climb started behind it, the text would
    // no longer be 11.
    play(1.0);
    EXPECT_EQ(coins.text(), "11") << "no climb behind the message";
    messages.front()->Close();
    frames(2);
    int last = 11;
    bool between = false;
    // One frame per step of 1/60 s, with 0.1 s to spare so that the last value is reached inside
    // the loop. The value may repeat from frame to frame but not fall, and at least one reading
    // must lie strictly between 11 and 22.
    for (double t = 0; t < ZavSingleOverLayer::kCountUpSeconds + 0.1; t += 1.0 / 60.0) {
        frames(1);
        const int value = std::stoi(coins.text());
        EXPECT_GE(value, last) << "it only climbs";
        between = between || (value > 11 && value < 22);
        last = value;
    }
    EXPECT_TRUE(between) << "it counts, it does not jump";
    EXPECT_EQ(coins.text(), "22");
}

TEST(CoinCountTest, TheClimbEasesFromTheEarnedToTheDoubledAmount) {
    const float k = ZavSingleOverLayer::kCountUpSeconds;
    EXPECT_EQ(ZavSingleOverLayer::countedCoins(52, 104, 0), 52);
    EXPECT_EQ(ZavSingleOverLayer::countedCoins(52, 104, k), 104);
    EXPECT_EQ(ZavSingleOverLayer::countedCoins(52, 104, k + 5), 104);
    // A linear climb would stand at 78 here, half of the 52 coins added; easing out has to be past
    // that without having arrived.
    const int half = ZavSingleOverLayer::countedCoins(52, 104, k * 0.5f);
    EXPECT_GT(half, 52 + 26) << "eased out: more than half-way at half time";
    EXPECT_LT(half, 104);
}

// The pause card's three buttons sit with one margin on their sides and below, one gap
// between them.
TEST_F(PanelLayoutTest, PauseButtonsHaveEvenPadding) {
    overlays.pause->setActive(true);
    layout();
    GameObject& c = card(overlays.pause);
    expectClosedUp(c);
    const Box outer = boxOf(c);
    const Box buttons[] = {boxOf(overlays.continueButton->gameObject()),
                           boxOf(overlays.pauseReplayButton->gameObject()),
                           boxOf(overlays.pauseHomeButton->gameObject())};
    // The space under the last button is the reference that the sides of all three are compared
    // with.
    const float margin = buttons[2].bottom - outer.bottom;
    EXPECT_GE(margin, 40.0f);
    for (const Box& b : buttons) {
        EXPECT_NEAR(b.left - outer.left, margin, 0.01f);
        EXPECT_NEAR(outer.right - b.right, margin, 0.01f);
    }
    EXPECT_NEAR(buttons[0].bottom - buttons[1].top, buttons[1].bottom - buttons[2].top, 0.01f);
    for (ui::Button* b :
         {overlays.continueButton, overlays.pauseReplayButton, overlays.pauseHomeButton})
        expectTouchTarget(b->gameObject(), screen());
}

// The offer puts the score and the best above its words, and its words break into even lines.
TEST_F(PanelLayoutTest, TheReviveOfferShowsTheScoreAndBreaksItsWordsEvenly) {
    DataPlayer::getInstance().UpdateBestTimeMode(30);
    GameController& g = startGame(Mode::Time);
    g.reviveLayer = overlays.revive;
    // Four baskets of 3 make the 12 expected below, under the stored best of 30.
    for (int i = 0; i < 4; ++i)
        ballIn(3);
    overlays.revive->setActive(true);
    play(0.6);
    layout();
    EXPECT_EQ(overlays.reviveLayer->scoreText->text(), "12");
    EXPECT_EQ(overlays.reviveLayer->bestText->text(), "30");
    GameObject* offerObject = childNamed(*overlays.revive, "ReviveOffer");
    ASSERT_NE(offerObject, nullptr);
    EXPECT_GT(boxOf(*childNamed(*overlays.revive, "Scores")).bottom, boxOf(*offerObject).top)
        << "the scores stand above the offer";
    expectClosedUp(card(overlays.revive));
    for (ui::Button* b : {overlays.reviveButton, overlays.giveUpButton})
        expectTouchTarget(b->gameObject(), screen());

    ui::Text& offer = *offerObject->getComponent<ui::Text>();
    // The overlay was built with one wording, so both are put into the same label in turn and laid
    // out again.
    for (bool timeMode : {true, false}) {
        offer.setText(OverlayWords::of(timeMode).reviveOffer);
        offer.relayout();
        const auto& lines = offer.layout().lines;
        for (const auto& line : lines) {
            int words = 1;
            // A word is counted at each space followed by something else, on top of the first. The
            // bounds leave out a space at either end of the line: "Go on " counts 2, not 3.
            // Writing i + 1 < size also keeps an empty line from wrapping below zero.
            for (size_t i = 1; i + 1 < line.glyphs.size(); ++i)
                words += line.glyphs[i].codePoint == U' ' && line.glyphs[i + 1].codePoint != U' ';
            EXPECT_GE(words, 2) << offer.text() << ": no line of a lone word";
        }
    }
}

// The HUD's corner buttons are full touch targets clear of the edges, and a ball-in's cue sits
// on a dark pill, stays under the HUD, is held 0.6 s and then fades.
TEST_F(PanelLayoutTest, TheHudCornersAndTheBallInCue) {
    layout();
    expectTouchTarget(hud.pause->gameObject(), screen());
    expectTouchTarget(hud.quit->gameObject(), screen());

    GameObject* strip = engine::GameObject::find("Hud");
    ASSERT_NE(strip, nullptr);
    const float hudBottom = boxOf(*strip).bottom;
    ZavBall::OnBallIn.raise(3);
    GameObject* cue = engine::GameObject::find("BallInCue");
    ASSERT_NE(cue, nullptr);
    const glm::vec4 pill = cue->getComponent<ui::Image>()->color();
    EXPECT_LT(pill.r + pill.g + pill.b, 0.3f);
    EXPECT_GE(pill.a, 0.8f);
    auto* group = cue->getComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    double t = 0;
    // Stops 0.02 s before the hold ends, so that a frame's rounding cannot read the first step of
    // the fade as a failure.
    for (; t < BallInCue::kHoldSeconds - 0.02; t += 1.0 / 60.0) {
        frames(1);
        layout();
        EXPECT_FLOAT_EQ(group->alpha, 1.0f) << t;
        EXPECT_LE(boxOf(*cue).top, hudBottom - 16 + 0.01f) << t;
    }
    // The extra 0.1 s covers the 0.02 s of hold left over from the loop and the frame that removes
    // the cue.
    play(BallInCue::kFadeSeconds + 0.1);
    EXPECT_EQ(engine::GameObject::find("BallInCue"), nullptr) << "faded and gone";
}

// With the ceiling far off, the cue starts 24 below the ring and ends kRise higher: for a ring at
// 100 its centre goes from 76 to 76 + kRise. Under a ceiling of 380 its top edge ends exactly
// there, and the start is lowered by the same amount, so the rise is never cut short.
TEST(BallInCuePathTest, RisesFromTheRingAndStopsUnderTheCeiling) {
    const float half = BallInCue::kSize.y * 0.5f;
    const struct {
        glm::vec2 ring;
        float ceiling;
        float topAtTheEnd;
    } cases[] = {{{0, 100}, 1000, 100 - 24 + BallInCue::kRise + half},
                 {{40, 300}, 380, 380},
                 {{0, 380}, 380, 380}};
    for (const auto& c : cases) {
        const BallInCue::Path p = BallInCue::pathFrom(c.ring, c.ceiling);
        EXPECT_FLOAT_EQ(p.to.y + half, c.topAtTheEnd) << c.ring.y;
        EXPECT_FLOAT_EQ(p.to.y - p.from.y, BallInCue::kRise) << "the whole rise, lowered";
        EXPECT_FLOAT_EQ(p.from.x, c.ring.x);
    }
}

}  // namespace
}  // namespace quarzo::testing_game
