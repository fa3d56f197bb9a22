/*
 * Exercises the session rules the game modes share: counting throws and points, turning a score
 * into coins, moving the basket, choosing an interstitial code and recording a finished game. Most
 * tests build a game with startGame, feed it with ballIn or ShootOnce and let time pass with play.
 * They then read the controller's public fields, or query what was stored through count, ledger
 * and analytics. The number format and the coin rules need no running game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "ads/AdController.h"
#include "common/LocalClock.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/CoinReward.h"
#include "game/CounterText.h"
#include "game/GameController.h"
#include "game/GameControllerTime.h"
#include "game/GameUIController.h"
#include "game/ZavSingleOverLayer.h"

namespace quarzo::testing_game {
namespace {

using SessionCoreTest = GameFixture;

// No throws gives 0 instead of a division by zero; 7 of 9 is 77.8 and is cut to 77, not rounded
// up.
TEST_F(SessionCoreTest, GoalPercentTruncates) {
    GameController& g = startGame(Mode::Time);
    EXPECT_EQ(g.GetGoalPercent(), 0) << "no throws";
    g.shootCount = 9;
    g.fieldGoalCount = 7;
    EXPECT_EQ(g.GetGoalPercent(), 77);
}

// Every ball-in counts as a goal and adds its points, 3 + 2 + 3 = 8, but the clean count takes
// just the two worth 3.
TEST_F(SessionCoreTest, BallInsCountPointsAndCleanShots) {
    GameController& g = startGame(Mode::Time);
    ballIn(3);
    ballIn(2);
    ballIn(3);
    EXPECT_EQ(g.score, 8);
    EXPECT_EQ(g.fieldGoalCount, 3);
    EXPECT_EQ(g.cleanShotsCount, 2);
}

TEST(CounterTextTest, AtLeastThreeDigits) {
    EXPECT_EQ(formatD3(7), "007");
    EXPECT_EQ(formatD3(59), "059");
    EXPECT_EQ(formatD3(1234), "1234");
    EXPECT_EQ(formatD3(0), "000");
}

TEST(CoinRewardTest, ScoreTimes1123InSinglePrecisionAndTheDoubleOffer) {
    // Fractions are dropped: 56 * 1.123 = 62.888 pays 62. The offer to double has two ends: 0
    // coins get none and 1 coin does, 999 coins still do and 1000 no longer.
    const struct {
        int score, coins;
        bool doubleOffered;
    } cases[] = {{0, 0, false},    {10, 11, true},   {56, 62, true},
                 {100, 112, true}, {890, 999, true}, {891, 1000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(coinRewardForScore(c.score), c.coins) << c.score;
        EXPECT_EQ(ZavSingleOverLayer::offersDouble(c.coins), c.doubleOffered) << c.score;
    }
    EXPECT_TRUE(ZavSingleOverLayer::offersDouble(1));
}

TEST_F(SessionCoreTest, BasketTurnsAtTheEdges) {
    GameController& g = startGame(Mode::Time);
    engine::GameObject& basket = engine::GameObject::create("basket");
    g.basket = &basket;
    const float dt = engine->time().fixedDeltaTime;
    // Move_Left raises the local x and Move_Right lowers it. The edges differ: at 0.8 the basket
    // turns and steps back in the same update, while at -0.8 that update goes on the turn and x
    // stays.
    const struct {
        float x;
        MoveDirection direction;
        float expectedX;
        MoveDirection expectedDirection;
    } cases[] = {
        {0.8f, Move_Left, 0.8f - 0.4f * dt, Move_Right},  // turns and moves back at once
        {-0.8f, Move_Right, -0.8f, Move_Left},            // only turns
        {0.0f, Move_Left, 0.4f * dt, Move_Left},
        {0.0f, Move_Right, -0.4f * dt, Move_Right},
    };
    for (const auto& c : cases) {
        // Stopping comes first because StartMoveBasket leaves the speed of a basket already moving
        // as it is.
        g.StopMoveBasket();
        basket.transform().setLocalPosition({c.x, 1.0f, 2.0f});
        g.direction = c.direction;
        g.StartMoveBasket(0.4f);
        g.fixedUpdate();
        EXPECT_NEAR(basket.transform().localPosition().x, c.expectedX, 1e-6f) << c.x;
        EXPECT_EQ(g.direction, c.expectedDirection) << c.x;
        EXPECT_FLOAT_EQ(basket.transform().localPosition().y, 1.0f);
    }
    g.StartMoveBasket(2.0f);
    EXPECT_FLOAT_EQ(g.basketSpeed, 0.4f) << "a moving basket keeps its speed";
    g.ResetBasketPos();
    EXPECT_FLOAT_EQ(basket.transform().localPosition().x, 0.0f);
}

// Each row sets the world up, then asks whether an interstitial would show at game end.
struct InterCase {
    const char* name;
    bool removedAds;
    bool adController;
    double playSeconds;
    bool pacingPassed;
    bool nofill;
    int expected;
};

class InterstitialCodeTest : public GameFixture, public ::testing::WithParamInterface<InterCase> {};

// The codes have an order: removed ads gives 99 even in a row with no ad controller and 5 s of
// play, conditions that lead to 8 and 4 in other rows.
TEST_P(InterstitialCodeTest, SessionCodesComeBeforeTheAdControllersOwn) {
    const InterCase c = GetParam();
    if (c.removedAds)
        DataPlayer::getInstance().setIsRmAd(true);
    if (c.adController) {
        engine::AdSimulation sim = quickAds();
        if (c.nofill)
            sim.fillRate = 0;
        startAds(sim);
    }
    GameController& g = startGame(Mode::Time);
    play(c.playSeconds);
    // Moves both last-shown times an hour back so that pacing no longer holds the ad; without this
    // a 20 s game stops at code 3, as the TooSoon row shows.
    if (c.pacingPassed && AdController::instance) {
        AdController::instance->lastInterstitialTime = LocalClock::now() - TimeSpan::fromHours(1);
        AdController::instance->lastRewardedShowTime = LocalClock::now() - TimeSpan::fromHours(1);
    }
    EXPECT_EQ(g.CheckInterstitial(10), c.expected);
    EXPECT_EQ(g.CheckInterstitial(10), c.expected) << "a check changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, InterstitialCodeTest,
    ::testing::Values(InterCase{"RemovedAdsFirst", true, false, 5, false, false, 99},
                      InterCase{"NoAdController", false, false, 20, false, false, 8},
                      InterCase{"ShortSession", false, true, 5, true, false, 4},
                      InterCase{"TooSoon", false, true, 20, false, false, 3},
                      InterCase{"NotLoaded", false, true, 20, true, true, 2},
                      InterCase{"Shown", false, true, 20, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionCoreTest, GameEndWritesTheRowOnceWithItsStatistics) {
    startAds();
    GameController& g = startGame(Mode::Time);
    // Throws and ball-ins are counted apart, so the row has shoot 4 and goal 2. The score of 5
    // pays 5 * 1.123 = 5.615, cut to 5 coins.
    for (int i = 0; i < 4; ++i)
        g.ShootOnce();
    ballIn(3);
    ballIn(2);
    time->GameEnd();
    EXPECT_TRUE(overLayer->activeSelf());
    EXPECT_EQ(g.gameStatus, Status_End);
    EXPECT_EQ(count("t_level_try WHERE pass = 1 AND score = 5 AND coin = 5 AND shoot = 4 AND "
                    "goal = 2 AND inter_ad = 4"),
              1)
        << "a game of under 10 s logs inter_ad 4";
    EXPECT_EQ(ledger("event = 2 AND delta = 5"), 1);
    EXPECT_EQ(analytics("level_start"), 1);
    EXPECT_EQ(analytics("level_end"), 1);

    // The score is now 8, so a result written twice would show up as a changed row and a second
    // payment as another ledger entry.
    ballIn(3);  // still counts after the result
    time->TouchQuitEarly();
    time->GameEnd();
    EXPECT_EQ(ledger("event = 2"), 1) << "a second game end pays nothing";
    EXPECT_EQ(count("t_level_try WHERE score = 5"), 1) << "and leaves the row as it was";
    EXPECT_EQ(analytics("level_end"), 1);
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 105);
}

TEST_F(SessionCoreTest, WithoutALevelCodeNothingIsLoggedButTheResultShows) {
    engine::GameObject& result = engine::GameObject::create("OverLayer");
    result.setActive(false);
    // A bare controller has no level code here, so no try is opened and _tryId stays 0; GameEnd
    // must still return true and open the panel.
    auto& core = engine::GameObject::create("GameController").addComponent<GameController>();
    core.overLayer = &result;
    frames(1);
    EXPECT_EQ(core._tryId, 0);
    EXPECT_TRUE(core.GameEnd());
    EXPECT_TRUE(result.activeSelf());
    EXPECT_EQ(count("t_level_try"), 0);
    EXPECT_EQ(analytics("level_start"), 0);
    EXPECT_EQ(analytics("level_end"), 0);
}

// A row has pass 0 until a result is written, so a game that was quit stays in the table as a try
// without one.
TEST_F(SessionCoreTest, QuitLeavesTheRowWithoutAResult) {
    startGame(Mode::Endless);
    game->TouchQuit();
    frames(1);
    EXPECT_EQ(count("t_level_try WHERE pass = 0"), 1);
    EXPECT_EQ(count("t_level_try WHERE pass = 1"), 0);
}

TEST_F(SessionCoreTest, PauseButtonActsOnlyInPlay) {
    // The false leaves the game in its count-down, which the 2.4 s played further down outlast.
    GameController& g = startGame(Mode::Time, false);
    engine::GameObject& pausePanel = engine::GameObject::create("PauseLayer");
    pausePanel.setActive(false);
    auto& ui = engine::GameObject::create("GameUI").addComponent<GameUIController>();
    ui.pauseLayer = &pausePanel;
    frames(1);
    ASSERT_EQ(g.gameStatus, Status_CountDown);
    ui.PauseBtnCallback();
    EXPECT_FALSE(pausePanel.activeSelf()) << "no pause during the count-down";
    play(2.4);
    ASSERT_EQ(g.gameStatus, Status_Normal);
    ui.PauseBtnCallback();
    EXPECT_TRUE(pausePanel.activeSelf());
    EXPECT_EQ(g.gameStatus, Status_Pause);
    ui.resume();
    EXPECT_FALSE(pausePanel.activeSelf());
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
}

}  // namespace
}  // namespace quarzo::testing_game
