/*
 * Plays the endless mode by raising ball events by hand and checks its budget of 30 misses, the
 * revive offer, the start of the moving hoop and the rows written when a game ends. The count-down
 * is skipped, so events count right after startGame().
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/GameControllerEndless.h"

namespace quarzo::testing_game {
namespace {

using EndlessModeTest = GameFixture;

TEST_F(EndlessModeTest, ThirtyMissesOpenTheOfferAndBallInsCostNothing) {
    GameController& g = startGame(Mode::Endless);
    // Each miss is followed by a basket, and 30 - 29 = 1 ball remains: scoring neither costs a
    // ball nor gives one back.
    for (int i = 0; i < 29; ++i) {
        fail();
        ballIn(3);
    }
    EXPECT_EQ(endless->numBallsLeft, 1);
    EXPECT_EQ(g.gameStatus, Status_Normal);
    fail();
    EXPECT_EQ(endless->numBallsLeft, 0);
    EXPECT_EQ(g.gameStatus, Status_End);
    EXPECT_TRUE(reviveLayer->activeSelf());
    EXPECT_EQ(g.failCount, 30);
}

TEST_F(EndlessModeTest, AFailAtZeroKeepsZeroAndDoesNotOpenTheOfferAgain) {
    GameController& g = startGame(Mode::Endless);
    for (int i = 0; i < 30; ++i)
        fail();
    // The offer is hidden by hand, so the next miss would show if it opened it again.
    reviveLayer->setActive(false);
    fail();
    EXPECT_EQ(endless->numBallsLeft, 0);
    EXPECT_FALSE(reviveLayer->activeSelf());
    EXPECT_EQ(g.failCount, 31);
}

TEST_F(EndlessModeTest, TheTwentyFirstThrowStartsTheHoop) {
    GameController& g = startGame(Mode::Endless);
    for (int i = 0; i < 20; ++i)
        throwBall();
    EXPECT_FALSE(g.basketMove);
    throwBall();
    EXPECT_TRUE(g.basketMove);
    EXPECT_FLOAT_EQ(g.basketSpeed, 0.4f);
}

TEST_F(EndlessModeTest, GameEndPaysTheArcadeRewardAndLogsTheBallsLeft) {
    GameController& g = startGame(Mode::Endless);
    for (int i = 0; i < 28; ++i)
        ballIn(2);  // 56 points
    for (int i = 0; i < 3; ++i)
        fail();
    // The balance starts at 100, so the ledger row holds 100 + 62 = 162 as its result; three
    // misses leave 30 - 3 = 27 balls.
    endless->GameEnd();
    EXPECT_EQ(g.coinReward, 62);
    EXPECT_EQ(ledger("event = 1 AND type = 2 AND delta = 62 AND result = 162"), 1);
    EXPECT_EQ(DataPlayer::getInstance().getBestArcade(), 56);
    EXPECT_EQ(count("t_level_try WHERE level = 9901 AND score = 56 AND remain = 27"), 1);
}

}  // namespace
}  // namespace quarzo::testing_game
