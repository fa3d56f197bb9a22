/*
 * Follows the timed mode through its count-down, the 60 s clock, the start of the moving hoop at
 * half time and the result with its best score. Most timing checks play to just before and just
 * after a limit. Unlike the stage clock, timeLeft keeps fractions of a second, so several
 * comparisons allow a small tolerance.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/GameControllerTime.h"
#include "game/ZavSingleOverLayer.h"

namespace quarzo::testing_game {
namespace {

using TimeModeTest = GameFixture;

TEST_F(TimeModeTest, CountDownTakes2Point3SecondsAndDoesNotUseTheClock) {
    GameController& g = startGame(Mode::Time, false);
    EXPECT_EQ(g.gameStatus, Status_CountDown);
    play(2.25);
    EXPECT_EQ(g.gameStatus, Status_CountDown);
    EXPECT_FLOAT_EQ(time->timeLeft, 60.0f);
    // Brings the total to 2.35 s, past the 2.3 s count-down. The little play time this may include
    // is covered by the 0.05 tolerance below.
    play(0.1);
    EXPECT_EQ(g.gameStatus, Status_Normal);
    EXPECT_FALSE(countDownLayer->activeSelf());
    play(1.0);
    EXPECT_NEAR(time->timeLeft, 59.0f, 0.05f);
}

TEST_F(TimeModeTest, PauseStopsTheClockWhileRealTimeGoesOn) {
    GameController& g = startGame(Mode::Time);
    play(10);
    g.PauseGame();
    // The test sets the status itself next to PauseGame and ResumeGame, as there is no pause
    // button in this scene to do it.
    g.gameStatus = Status_Pause;
    const float left = time->timeLeft;
    play(20);
    EXPECT_FLOAT_EQ(time->timeLeft, left);
    g.ResumeGame();
    g.gameStatus = Status_Normal;
    play(5);
    EXPECT_NEAR(time->timeLeft, left - 5.0f, 0.05f);
}

TEST_F(TimeModeTest, HoopStartsAfter30SecondsAndTheGameIsOverAfter60) {
    GameController& g = startGame(Mode::Time);
    // The checks fall at 29.9, 30.1, 59.9 and 60.1 s of play, 0.1 s to each side of both limits.
    play(29.9);
    EXPECT_FALSE(g.basketMove);
    play(0.2);
    EXPECT_TRUE(g.basketMove);
    EXPECT_FLOAT_EQ(g.basketSpeed, 0.4f);
    play(29.8);
    EXPECT_EQ(g.gameStatus, Status_Normal);
    play(0.2);
    EXPECT_EQ(g.gameStatus, Status_End);
    EXPECT_TRUE(reviveLayer->activeSelf());
    EXPECT_FALSE(g.basketMove) << "stopped and centred for the offer";
    EXPECT_FLOAT_EQ(time->timeLeft, 0.0f);
    play(5);
    EXPECT_FLOAT_EQ(time->timeLeft, 0.0f) << "the clock stands while the offer is open";
}

TEST_F(TimeModeTest, FramesThatLandExactlyOnZeroStillEndTheCountDowns) {
    // 1/64 s frames add up to exactly 30 and 60 seconds.
    GameController& g = startGame(Mode::Time);
    // Both clocks are set back to full because play may already have used a little of them once
    // the count-down was over.
    time->timeLeft = GameControllerTime::PLAY_TIME;
    time->moveBasketCd = GameControllerTime::MOVE_BASKET_AFTER;
    // 1/64 is exact in binary, so no rounding builds up: after 1919 frames one frame is left, and
    // the 1920th lands on exactly 0. A clock that waited to fall below 0 would need one frame
    // more.
    const double frame = 1.0 / 64.0;
    frames(1919, frame);
    EXPECT_FALSE(g.basketMove);
    frames(1, frame);
    EXPECT_TRUE(g.basketMove);
    frames(1919, frame);
    EXPECT_EQ(g.gameStatus, Status_Normal);
    frames(1, frame);
    EXPECT_EQ(g.gameStatus, Status_End) << "the clock reached exactly 0";
}

TEST_F(TimeModeTest, TimeTextTruncatesToThreeDigits) {
    startGame(Mode::Time);
    engine::GameObject& o = engine::ui::createUIObject("TimeText");
    auto& text = o.addComponent<engine::ui::Text>();
    time->timeText = &text;
    const struct {
        float left;
        const char* shown;
    } cases[] = {{0.5f, "000"}, {59.9f, "059"}, {60.0f, "060"}, {9.99f, "009"}};
    for (const auto& c : cases) {
        time->timeLeft = c.left;
        time->RefreshTime();
        EXPECT_EQ(text.text(), c.shown) << c.left;
    }
}

TEST_F(TimeModeTest, ATieWithTheBestRewritesItAndShowsTheRecord) {
    DataPlayer::getInstance().UpdateBestTimeMode(5);
    engine::GameObject& record = engine::ui::createUIObject("Record");
    record.addComponent<engine::ui::Image>();
    record.setActive(false);
    engine::GameObject& bestObject = engine::ui::createUIObject("Best");
    auto& bestText = bestObject.addComponent<engine::ui::Text>();
    GameController& g = startGame(Mode::Time);
    auto* over = overLayer->getComponent<ZavSingleOverLayer>();
    // The widgets are attached after the start but before GameEnd, which is when the result fills
    // them in.
    over->recoredImage = record.getComponent<engine::ui::Image>();
    over->bestText = &bestText;
    // 3 + 2 equals the stored best of 5, and here a tie counts as a record, unlike in the stage
    // mode.
    ballIn(3);
    ballIn(2);
    time->GameEnd();
    EXPECT_TRUE(record.activeSelf());
    EXPECT_EQ(bestText.text(), "5") << "the best of earlier games";
    EXPECT_EQ(DataPlayer::getInstance().getBestTimeMode(), 5);
    EXPECT_EQ(g.coinReward, 5);
}

TEST_F(TimeModeTest, ALowerScoreKeepsTheBestAndShowsNoRecord) {
    DataPlayer::getInstance().UpdateBestTimeMode(40);
    engine::GameObject& record = engine::ui::createUIObject("Record");
    record.addComponent<engine::ui::Image>();
    record.setActive(false);
    startGame(Mode::Time);
    overLayer->getComponent<ZavSingleOverLayer>()->recoredImage =
        record.getComponent<engine::ui::Image>();
    ballIn(3);
    time->GameEnd();
    EXPECT_FALSE(record.activeSelf());
    EXPECT_EQ(DataPlayer::getInstance().getBestTimeMode(), 40);
    // 3 * 1.123 = 3.369 pays 3 coins, and result is the balance afterwards, 100 + 3.
    EXPECT_EQ(ledger("event = 2 AND delta = 3 AND result = 103"), 1);
}

}  // namespace
}  // namespace quarzo::testing_game
