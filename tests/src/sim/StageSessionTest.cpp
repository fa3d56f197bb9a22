/*
 * Drives a stage run frame by frame on a manual clock and checks when its stages pass, are missed,
 * pay a reward or end the run. The fixture creates a hoop object and a session in a fresh engine,
 * points are fed in by raising the static ball-in event instead of throwing balls, and frames at
 * 60 a second move the clock. The session's display hooks are replaced by counters, so a case can
 * tell that a panel was asked for exactly once. The stage table must be in place before the
 * session's first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sim/StageSession.h"
#include "sim/ZavBall.h"

namespace quarzo {
namespace {

// A stage session that counts what it would show, and optionally holds its count-down open
// until the test ends it, as the count-down panel would.
class ShownStage : public StageSession {
  public:
    bool holdCountDown = false;
    int passShown = 0, offersShown = 0, resultsShown = 0, countDowns = 0;

  protected:
    // Returning false means there is no panel, so play starts in the same frame. Returning true
    // leaves the session in Status_CountDown until StartGame is called.
    bool showCountDown() override {
        ++countDowns;
        return holdCountDown;
    }
    void showStagePassed() override { ++passShown; }
    void showGameOver() override { ++offersShown; }
    void showResult() override { ++resultsShown; }
};

// Short first stages so that a case plays in a few seconds; the later ones long enough for the
// hoop's start.
const std::vector<StageConfig> kStages = {
    {1, 10, 3, 5}, {2, 20, 30, 6}, {3, 30, 30, 7}, {4, 40, 30, 8}};

class StageSessionTest : public ::testing::Test {
  protected:
    // The hoop, the count-down choice and the stage lookup are all set before the single frame at
    // the end, because the session starts its run in that frame. After it the session is playing,
    // counting down, or already over if stage 1 is not in the table.
    ShownStage& begin(bool holdCountDown = false) {
        basket = &engine::GameObject::create("basket");
        engine::GameObject& holder = engine::GameObject::create("Stage");
        stage = &holder.addComponent<ShownStage>();
        stage->holdCountDown = holdCountDown;
        stage->basket = basket;
        // Reads the fixture's table at each call, so a case that changes the table before begin()
        // gets a run on the changed stages. An unknown id gives nullopt, which ends the run when
        // that stage is due.
        stage->stages = [this](int id) -> std::optional<StageConfig> {
            for (const StageConfig& s : table)
                if (s.id == id)
                    return s;
            return std::nullopt;
        };
        frames(1);
        return *stage;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
    }
    // Rounds to the nearest frame, since truncating a product that lands just under a whole number
    // would lose one: 2.9 s is 174 frames.
    void play(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // The event is static and names no session, so points go to whichever session is listening.
    // Each value is one ball's points.
    static void ballIns(std::initializer_list<int> points) {
        for (int s : points)
            ZavBall::OnBallIn.raise(s);
    }
    // Plays out the rest of the current stage's clock.
    void finishStage() { play(stage->timeLeft + 0.2); }

    std::vector<StageConfig> table = kStages;
    engine::Engine engine;
    // Both objects belong to the engine. The pointers are replaced by each begin() and must not be
    // used between a destroy and the next begin().
    ShownStage* stage = nullptr;
    engine::GameObject* basket = nullptr;
};

// The sums are 9, 10 and 12 against stage 1's target of 10, so the middle case shows that reaching
// the target exactly is a pass.
TEST_F(StageSessionTest, AStageIsPassedAtItsTargetAndMissedBelowIt) {
    const struct {
        std::initializer_list<int> ballIns;
        bool passed;
    } cases[] = {{{3, 3, 3}, false}, {{3, 3, 2, 2}, true}, {{3, 3, 3, 3}, true}};
    for (const auto& c : cases) {
        ShownStage& s = begin();
        ASSERT_EQ(s.gameStatus, Status_Normal) << "no count-down panel: play starts at once";
        ballIns(c.ballIns);
        // timeLeft counts whole seconds and drops as each one is completed: 2.9 s into the 3 s
        // stage it still reads 1, and at 3.2 s it reads 0 and the stage is judged.
        play(2.9);
        EXPECT_EQ(s.timeLeft, 1);
        EXPECT_EQ(s.gameStatus, Status_Normal);
        play(0.3);
        EXPECT_EQ(s.timeLeft, 0);
        EXPECT_EQ(s.stagesPassed(), c.passed ? 1 : 0) << s.score;
        EXPECT_EQ(s.gameStatus, c.passed ? Status_LevelUp : Status_End) << s.score;
        EXPECT_EQ(s.passShown, c.passed ? 1 : 0);
        EXPECT_EQ(s.reviveOffered(), !c.passed);
        EXPECT_EQ(s.offersShown, c.passed ? 0 : 1);
        EXPECT_FALSE(s.hasGameEnded()) << "a first miss only offers the revive";
        if (c.passed) {
            // The reward counts balls, not points, plus the stage's own 5: {3, 3, 2, 2} pays 4 + 5
            // = 9.
            const int reward = static_cast<int>(c.ballIns.size()) + 5;
            EXPECT_EQ(s.GetPassReward(), reward);
            EXPECT_EQ(s.GetTotalReward(), reward);
            EXPECT_EQ(s.GetNextTarget(), 20);
        }
        // The next round begins a new session in the same engine, so the old one has to be gone
        // before more ball-ins are raised.
        engine::GameObject::destroy(&s.gameObject());
        engine::GameObject::destroy(basket);
        frames(1);
    }
}

TEST_F(StageSessionTest, TargetsAreTotalsOfTheWholeRun) {
    ShownStage& s = begin();
    ballIns({3, 3, 3, 3, 3, 3, 3, 2, 2});  // 25, above stage 2's 20 already
    finishStage();
    s.LevelUp();
    EXPECT_EQ(s.currentStage, 2);
    EXPECT_EQ(s.targetScore, 20);
    EXPECT_EQ(s.timeLeft, 30);
    EXPECT_EQ(s.score, 25) << "the score runs on";
    // Only the ball count starts again with the stage. It feeds the stage's reward, while the
    // score is measured against the running target.
    EXPECT_EQ(s.levelBallCount, 0);
    finishStage();
    EXPECT_EQ(s.gameStatus, Status_LevelUp) << "passed without a ball-in in stage 2";
    EXPECT_EQ(s.GetPassReward(), 0 + 6);
    // Stage 1 paid for nine balls plus 5, stage 2 for none plus 6, which makes 20.
    EXPECT_EQ(s.GetTotalReward(), 9 + 5 + 6);
}

TEST_F(StageSessionTest, ARunHasOneReviveWhereverItsSecondMissComes) {
    for (const bool secondMissInALaterStage : {false, true}) {
        ShownStage& s = begin();
        finishStage();
        ASSERT_TRUE(s.reviveOffered());
        s.Revive(2);
        EXPECT_TRUE(s.hasRevive);
        EXPECT_FALSE(s.reviveOffered());
        EXPECT_EQ(s.gameStatus, Status_Normal);
        // The argument is the number of seconds put back on the clock, here 2 in place of the
        // stage's 3.
        EXPECT_EQ(s.timeLeft, 2);
        s.Revive(2);
        EXPECT_EQ(s.timeLeft, 2) << "no offer open: nothing to revive";
        // The revived stage 1 is passed with 10 points. Stage 2 then ends at 10 of 20, and that
        // miss must find the revive already spent.
        if (secondMissInALaterStage) {
            ballIns({3, 3, 2, 2});
            finishStage();
            ASSERT_EQ(s.gameStatus, Status_LevelUp);
            s.LevelUp();
        }
        finishStage();
        EXPECT_TRUE(s.hasGameEnded());
        EXPECT_EQ(s.gameStatus, Status_End);
        EXPECT_EQ(s.offersShown, 1) << "the second miss ends the run";
        EXPECT_EQ(s.resultsShown, 1);
        EXPECT_EQ(s.stagesPassed(), secondMissInALaterStage ? 1 : 0);
        s.Revive(10);
        EXPECT_EQ(s.gameStatus, Status_End) << "an ended run takes no revive";
        engine::GameObject::destroy(&s.gameObject());
        engine::GameObject::destroy(basket);
        frames(1);
    }
}

TEST_F(StageSessionTest, GivingUpAtTheOfferEndsTheRun) {
    ShownStage& s = begin();
    finishStage();
    s.GameOver();
    EXPECT_TRUE(s.hasGameEnded());
    EXPECT_FALSE(s.reviveOffered());
    ASSERT_TRUE(s.result());
    EXPECT_EQ(s.result()->score, 0);
    // A repeated call on an ended run must not show the result a second time.
    s.GameOver();
    EXPECT_EQ(s.resultsShown, 1);
}

TEST_F(StageSessionTest, PausingHoldsTheStageClockAndTheHoopsStart) {
    ShownStage& s = begin();
    play(1.1);
    EXPECT_EQ(s.timeLeft, 2);
    s.PauseGame();
    play(10);
    EXPECT_EQ(s.timeLeft, 2) << "a paused clock stands";
    s.ResumeGame();
    // Only played time counts: 1.1 s and 1.0 s make 2.1 s, so two of the three seconds are gone
    // although over 12 s have passed on the engine's clock.
    play(1.0);
    EXPECT_EQ(s.timeLeft, 1);
    ballIns({3, 3, 2, 2});
    play(1.1);
    ASSERT_EQ(s.gameStatus, Status_LevelUp);

    s.LevelUp();  // stage 2: the hoop starts 10 s into the stage
    play(4.5);
    s.PauseGame();
    play(30);
    EXPECT_FALSE(s.basketMove) << "the hoop's wait stands while paused";
    EXPECT_EQ(s.timeLeft, 26);
    s.ResumeGame();
    // The wait resumes where it stood: 4.5 + 5.3 = 9.8 s is still short of the 10 s start, and 0.4
    // s more takes it past.
    play(5.3);
    EXPECT_FALSE(s.basketMove);
    play(0.4);
    EXPECT_TRUE(s.basketMove);
}

TEST_F(StageSessionTest, TheHoopMovesFromStage2FasterEachStageUpToStage8) {
    // Speed grows by 0.1 a stage from 0.4 and stops at 1.0, which stage 12 confirms. The delay is
    // 10 s for stages 2 and 3 and 5 s from stage 4 on.
    const struct {
        int stage;
        float speed, delay;
    } cases[] = {{2, 0.4f, 10}, {3, 0.5f, 10}, {4, 0.6f, 5}, {5, 0.7f, 5},
                 {6, 0.8f, 5},  {7, 0.9f, 5},  {8, 1.0f, 5}, {12, 1.0f, 5}};
    for (const auto& c : cases) {
        EXPECT_NEAR(StageSession::basketSpeedOfStage(c.stage), c.speed, 1e-5f) << c.stage;
        EXPECT_FLOAT_EQ(StageSession::moveDelayOfStage(c.stage), c.delay) << c.stage;
    }

    ShownStage& s = begin();
    ballIns({3, 3, 2, 2});
    finishStage();
    EXPECT_FALSE(s.basketMove) << "stage 1's hoop rests";
    s.LevelUp();
    play(9.9);
    EXPECT_FALSE(s.basketMove);
    EXPECT_FLOAT_EQ(basket->transform().localPosition().x, 0.0f);
    play(0.2);
    EXPECT_TRUE(s.basketMove);
    EXPECT_NEAR(s.basketSpeed, 0.4f, 1e-5f);
    play(1);
    EXPECT_GT(basket->transform().localPosition().x, 0.3f);

    // Adds 12 to the 10 points of stage 1, giving 22 against stage 2's total of 20.
    ballIns({3, 3, 3, 3});
    finishStage();
    s.LevelUp();  // stage 3: back in the middle, at rest until its own start
    EXPECT_FALSE(s.basketMove);
    EXPECT_FLOAT_EQ(basket->transform().localPosition().x, 0.0f);
    play(10.1);
    EXPECT_TRUE(s.basketMove);
    EXPECT_NEAR(s.basketSpeed, 0.5f, 1e-5f);
}

TEST_F(StageSessionTest, AStagesRewardIsReckonedOnceWhenItIsPassed) {
    ShownStage& s = begin();
    ballIns({3, 3, 2, 2});
    finishStage();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.GetPassReward(), 4 + 5);
    EXPECT_EQ(s.GetTotalReward(), 9);
    // The reward stays at 4 + 5 although the session has now seen a fifth ball.
    ballIns({2});  // a late ball of stage 1, after its pass
    EXPECT_EQ(s.GetTotalReward(), 9);
    s.LevelUp();
    s.LevelUp();
    EXPECT_EQ(s.currentStage, 2) << "a second press on the panel skips no stage";
    EXPECT_EQ(s.passShown, 1);
}

TEST_F(StageSessionTest, AStageMissingFromTheConfigurationEndsTheRun) {
    table = {kStages[0]};
    ShownStage& s = begin();
    ballIns({3, 3, 2, 2});
    finishStage();
    ASSERT_EQ(s.gameStatus, Status_LevelUp);
    // With no following stage in the table the next target reads 0, and moving up ends the run
    // instead of starting a stage.
    EXPECT_EQ(s.GetNextTarget(), 0);
    s.LevelUp();
    EXPECT_TRUE(s.hasGameEnded()) << "no stage 2 to play";
    EXPECT_EQ(s.stagesPassed(), 1);
    EXPECT_EQ(s.resultsShown, 1);
    engine::GameObject::destroy(&s.gameObject());
    frames(1);

    table.clear();
    EXPECT_TRUE(begin().hasGameEnded()) << "no stage 1 either";
}

TEST_F(StageSessionTest, ARunEndedDuringItsCountDownStaysEnded) {
    ShownStage& s = begin(true);
    ASSERT_EQ(s.gameStatus, Status_CountDown);
    s.GameOver();   // the HUD's quit
    // The panel can finish after the player has quit, so starting must not bring an ended run back
    // to play.
    s.StartGame();  // the count-down panel's end, after the quit
    EXPECT_EQ(s.gameStatus, Status_End);
    play(5);
    // The stage's 3 s are already loaded during the count-down and stay untouched.
    EXPECT_EQ(s.timeLeft, 3) << "no clock runs";
    EXPECT_EQ(s.offersShown, 0);
    EXPECT_EQ(s.resultsShown, 1);
}

}  // namespace
}  // namespace quarzo
