/*
 * Follows rewarded videos from the button press to the payout in the two places that use them,
 * reviving a game and doubling its coins, with the video watched through, closed early or
 * unavailable. Where ads take part, startAds() runs first, so the load has been answered before a
 * button is pressed. The helpers then play the viewer's part, and the outcome is read from the
 * game's state, the analytics events and the database rows.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ads/AdController.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/GameControllerEndless.h"
#include "game/GameControllerTime.h"
#include "game/ZavReviveLayer.h"

namespace quarzo::testing_game {
namespace {

using RewardedVideoTest = GameFixture;

TEST_F(RewardedVideoTest, AWatchedVideoRevivesTheTimeGameFor24Seconds) {
    startAds();
    GameController& g = startGame(Mode::Time);
    // Just past the 60 s clock, so time has run out and the offer is open.
    play(60.1);
    ASSERT_EQ(g.gameStatus, Status_End);
    time->PressReviveButton();
    ASSERT_NE(ads->fullScreen(), nullptr);
    watchVideo();
    EXPECT_EQ(g.gameStatus, Status_Normal);
    EXPECT_FALSE(reviveLayer->activeSelf());
    // The reward arrives 0.1 s after the close, but watchVideo() plays 0.3 s, so about 0.2 s of
    // the new time is already spent.
    EXPECT_NEAR(time->timeLeft, 24.0f, 0.2f);
    EXPECT_EQ(g.reviveNum, 1);
    EXPECT_EQ(g.reviveAd, 1) << "a revive paid by a video counts as one";
    EXPECT_EQ(analytics("reward_ad_touch"), 1);
    EXPECT_EQ(analytics("reward_ad_complete"), 1);
    EXPECT_FALSE(g.basketMove);
    play(12.0);
    EXPECT_TRUE(g.basketMove) << "the hoop moves again 12 s after the revive";
    // Together with the 12 s above and the 0.2 s spent in watchVideo(), this passes the 24 s the
    // revive gave.
    play(12.1);
    EXPECT_EQ(g.gameStatus, Status_End) << "and the offer comes back when time runs out";

    time->PressGiveupButton();
    EXPECT_EQ(count("t_level_try WHERE revive_num = 1 AND revive_ad = 1 AND revive_cant = 0"), 1);
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyLeavesTheOfferOpen) {
    startAds();
    GameController& g = startGame(Mode::Time);
    play(60.1);
    time->PressReviveButton();
    closeVideoEarly();
    EXPECT_EQ(g.gameStatus, Status_End);
    EXPECT_TRUE(reviveLayer->activeSelf());
    EXPECT_EQ(g.reviveNum, 0);
    EXPECT_EQ(analytics("reward_ad_complete"), 0);
    EXPECT_TRUE(AdController::instance->getRewardedAd()) << "the next ad is already coming";
}

TEST_F(RewardedVideoTest, NoVideoCountsTheAttemptAndShowsTheTipOnce) {
    engine::AdSimulation nofill = quickAds();
    // With a fill rate of 0 no request brings an ad, so each press finds nothing to show.
    nofill.fillRate = 0;
    startAds(nofill);
    GameController& g = startGame(Mode::Endless);
    auto* layer = reviveLayer->getComponent<ZavReviveLayer>();
    // The fixture's overlays are bare panels, so the tip the layer shows has to be made here.
    engine::GameObject& tip = engine::GameObject::create("NoAdTip", reviveLayer);
    tip.setActive(false);
    layer->noAdTip = &tip;
    for (int i = 0; i < 30; ++i)
        fail();
    ASSERT_EQ(g.gameStatus, Status_End);
    layer->PressRevive();
    // One press is played as two calls, the layer's handler and the mode's; two presses must still
    // count as two attempts, not four.
    endless->PressReviveButton();
    EXPECT_TRUE(tip.activeSelf());
    play(1.0);
    layer->PressRevive();
    endless->PressReviveButton();
    EXPECT_EQ(g.reviveCant, 2);
    EXPECT_EQ(analytics("reward_ad_cant_watch"), 2);
    // This is 1.95 s after the first press and the next step reaches 2.05 s, so the second press
    // at 1 s must not restart the 2 s.
    play(0.95);
    EXPECT_TRUE(tip.activeSelf());
    play(0.1);
    EXPECT_FALSE(tip.activeSelf()) << "hidden 2 s after the first press";
    EXPECT_EQ(ads->fullScreen(), nullptr);
}

TEST_F(RewardedVideoTest, AnEndlessReviveGives20BallsAndAStillHoopFor20Throws) {
    startAds();
    GameController& g = startGame(Mode::Endless);
    engine::GameObject& o = engine::ui::createUIObject("Balls");
    auto& text = o.addComponent<engine::ui::Text>();
    endless->ballCountText = &text;
    // More than the 20 throws with a still hoop, so it is moving before the misses end the game
    // and stop it.
    for (int i = 0; i < 25; ++i)
        throwBall();
    ASSERT_TRUE(g.basketMove);
    for (int i = 0; i < 30; ++i)
        fail();
    ASSERT_FALSE(g.basketMove);
    endless->PressReviveButton();
    watchVideo();
    EXPECT_EQ(g.gameStatus, Status_Normal);
    EXPECT_EQ(text.text(), "020");
    // The count starts over at the revive: with the 25 earlier throws included, the hoop would
    // move at once.
    for (int i = 0; i < 20; ++i)
        throwBall();
    EXPECT_FALSE(g.basketMove);
    throwBall();
    EXPECT_TRUE(g.basketMove);
}

TEST_F(RewardedVideoTest, TheDoubleRewardPaysOncePerGame) {
    startAds();
    GameController& g = startGame(Mode::Endless);
    // 28 baskets of 2 make 56 points and a reward of 62 coins. The video pays the same amount
    // again in a ledger row of its own, so the balance is 100 + 62 + 62 = 224.
    for (int i = 0; i < 28; ++i)
        ballIn(2);
    endless->GameEnd();
    ASSERT_EQ(g.coinReward, 62);
    ASSERT_TRUE(g.canDoubleReward());
    g.WatchAdDoubleReward();
    watchVideo();
    EXPECT_EQ(ledger("event = 32 AND delta = 62"), 1);
    EXPECT_EQ(DataPlayer::getInstance().getNumCoin(), 100 + 62 + 62);
    EXPECT_FALSE(g.canDoubleReward());

    play(1.0);  // the next rewarded ad loads
    // With an ad ready, the second press can be refused only because this game was already paid,
    // not for want of a video.
    ASSERT_TRUE(AdController::instance->isRewardedAdLoaded());
    g.WatchAdDoubleReward();
    EXPECT_EQ(ads->fullScreen(), nullptr) << "no second video for the same game";
    EXPECT_EQ(ledger("event = 32"), 1);
}

TEST_F(RewardedVideoTest, ADoubleRewardVideoClosedEarlyPaysNothing) {
    startAds();
    GameController& g = startGame(Mode::Time);
    ballIn(3);
    time->GameEnd();
    g.WatchAdDoubleReward();
    closeVideoEarly();
    EXPECT_EQ(ledger("event = 32"), 0);
    EXPECT_TRUE(g.canDoubleReward()) << "the offer stays for another try";
    EXPECT_FALSE(g.isRewardedAdFinished);
}

TEST_F(RewardedVideoTest, NoVideoAtTheDoubleButtonOnlyReportsIt) {
    // startAds() is not called, so there is neither an ad service nor an AdController; the press
    // must still be reported and pay nothing.
    GameController& g = startGame(Mode::Time);
    ballIn(3);
    time->GameEnd();
    g.WatchAdDoubleReward();
    EXPECT_EQ(analytics("reward_ad_touch"), 1);
    EXPECT_EQ(analytics("reward_ad_cant_watch"), 1);
    EXPECT_EQ(ledger("event = 32"), 0);
}

}  // namespace
}  // namespace quarzo::testing_game
