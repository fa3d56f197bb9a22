#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/GameControllerEndless.h"
#include "game/GameControllerTime.h"

namespace quarzo::testing_game {
namespace {

using CountDownQuitTest = GameFixture;

// Quitting during the count-down ends the game there: the count-down that runs out afterwards
// must not start play under the result, where the clock would run and the revive offer open
// over the result a minute later.
TEST_F(CountDownQuitTest, AGameQuitDuringItsCountDownStaysEnded) {
    for (const Mode mode : {Mode::Time, Mode::Endless}) {
        GameController& g = startGame(mode, false);
        play(1.0);
        ASSERT_EQ(g.gameStatus, Status_CountDown);
        if (mode == Mode::Time)
            time->TouchQuitEarly();
        else
            endless->TouchQuitEarly();
        ASSERT_TRUE(overLayer->activeSelf());
        play(2.0);
        EXPECT_FALSE(countDownLayer->activeSelf()) << "the count-down has run out";
        EXPECT_EQ(g.gameStatus, Status_End);
        play(70.0, 0.1);
        EXPECT_EQ(g.gameStatus, Status_End);
        EXPECT_FALSE(reviveLayer->activeSelf()) << "no revive offer over the result";
        EXPECT_TRUE(overLayer->activeSelf());
        if (mode == Mode::Time) {
            EXPECT_FLOAT_EQ(time->timeLeft, 60.0f) << "the clock never ran";
        }
        EXPECT_EQ(count("t_level_try WHERE pass = 1"), mode == Mode::Time ? 1 : 2)
            << "the game's row is finished once";
        engine::GameObject::destroy(&g.gameObject());
        for (engine::GameObject* layer : {countDownLayer, reviveLayer, overLayer})
            engine::GameObject::destroy(layer);
        frames(1);
    }
}

}  // namespace
}  // namespace quarzo::testing_game
