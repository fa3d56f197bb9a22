/*
 * Runs the stage mode from its first stage to its result, with the shipped stage table and
 * hand-built panels. startStage builds and wires the scene; reachTarget and finishStage then score
 * and use up the clock. A stage whose target is met goes to Status_LevelUp and waits for LevelUp,
 * while a missed one offers a single revive before the result. The result sets the time scale to
 * 0, so a test that plays several runs calls endStage between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameControllerStage.h"
#include "game/GameUIController.h"
#include "game/ZavCountDownLayer.h"
#include "game/ZavPauseLayer.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavStageOverLayer.h"
#include "game/ZavStagePassLayer.h"
#include "social/GameSDKManager.h"
#include "ui/MessageDialog.h"
#include "ui/MessageDialogTemplate.h"

namespace quarzo::testing_game {
namespace {

// The stage game on the shipped stage configuration, with its panels as bare objects and the
// texts the panels and the HUD write.
class StageModeTest : public GameFixture {
  protected:
    // The base goes first because it provides holder. The resource root is set before
    // ZavGameConfig is added, so that the component can find the shipped stage table whenever it
    // loads it.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine::Preferences::setFile({});  // this test's own data directory
        holder->addComponent<ZavGameConfig>();
    }
    // The root is set through a static call and would outlive this fixture, so it is cleared for
    // the tests that follow.
    void TearDown() override {
        GameFixture::TearDown();
        engine::Resources::setRoot({});
    }

    engine::ui::Text& text(const char* name, engine::GameObject* parent = nullptr) {
        return engine::ui::createUIObject(name, parent).addComponent<engine::ui::Text>();
    }

    // The stage game; with `countDown`, its count-down panel runs the real 2.3 s.
    GameControllerStage& startStage(engine::GameObject* countDown = nullptr) {
        scene = &engine::GameObject::create("GameController");
        // Texts and panels are wired, and the three panels switched off, before endBuild and the
        // first frame, so the stage starts on a complete scene. They are parented to the scene
        // object, which lets endStage remove them with one destroy; a count-down panel belongs to
        // the caller.
        engine->beginBuild();
        stage = &scene->addComponent<GameControllerStage>();
        stage->stageText = &text("Stage", scene);
        stage->scoreText = &text("Score", scene);
        stage->targetText = &text("Target", scene);
        stage->timeText = &text("Time", scene);

        stageRevive = &engine::GameObject::create("ReviveLayer", scene);
        stageRevive->addComponent<ZavReviveLayer>();
        stage->reviveLayer = stageRevive;

        pass = &engine::GameObject::create("StagePassLayer", scene);
        passLayer = &pass->addComponent<ZavStagePassLayer>();
        passLayer->scoreText = &text("PassScore", pass);
        passLayer->rewardText = &text("PassReward", pass);
        passLayer->targetText = &text("PassTarget", pass);
        stage->passLayer = pass;

        result = &engine::GameObject::create("StageOverLayer", scene);
        overLayer = &result->addComponent<ZavStageOverLayer>();
        overLayer->scoreText = &text("ResultScore", result);
        overLayer->stageText = &text("ResultStage", result);
        overLayer->rewarText = &text("ResultReward", result);
        engine::GameObject& record = engine::ui::createUIObject("Record", result);
        overLayer->recoredImage = &record.addComponent<engine::ui::Image>();
        record.setActive(false);
        engine::GameObject& button = engine::ui::createUIObject("DoubleButton", result);
        overLayer->doubleBtn = &button.addComponent<engine::ui::Button>();
        // The dialog is built under the parent it is given, which is why the double-button test
        // searches for it among the result's children.
        overLayer->dialogTemplate = [](engine::GameObject* parent) -> engine::GameObject& {
            return MessageDialogTemplate::build(parent);
        };
        stage->overLayer = result;
        stage->countDownLayer = countDown;
        for (engine::GameObject* panel : {stageRevive, pass, result})
            panel->setActive(false);
        engine->endBuild();
        frames(1);
        return *stage;
    }
    // The panel and stage pointers are not reset here: after this call they are stale until the
    // next startStage assigns them again.
    void endStage() {
        engine::GameObject::destroy(scene);
        engine->time().timeScale = 1.0f;  // the result leaves the game paused
        frames(1);
    }

    // Ball-ins of 3 until the stage's target is reached; returns how many.
    int reachTarget() {
        // Overshooting is normal: stage 1's target of 20 takes 7 ball-ins, since 6 make only 18,
        // and leaves the score at 21.
        int n = 0;
        while (stage->score < stage->targetScore) {
            ballIn(3);
            ++n;
        }
        return n;
    }
    // Plays out the stage's clock in frames of 0.1 s.
    void finishStage() { play(stage->timeLeft + 0.2, 0.1); }
    // A failed ASSERT leaves this helper but not the test that called it, so later checks in the
    // caller still run. LevelUp is what starts the next stage, hence the status check before it.
    void passStages(int count) {
        for (int i = 0; i < count; ++i) {
            reachTarget();
            finishStage();
            ASSERT_EQ(stage->gameStatus, Status_LevelUp);
            stage->LevelUp();
        }
    }
    static std::string shown(const engine::ui::Text* t) { return t ? t->text() : "(none)"; }

    // The engine owns all of these objects; the pointers are null until startStage has run.
    engine::GameObject* scene = nullptr;
    GameControllerStage* stage = nullptr;
    engine::GameObject* stageRevive = nullptr;
    engine::GameObject* pass = nullptr;
    engine::GameObject* result = nullptr;
    ZavStagePassLayer* passLayer = nullptr;
    // Hides the fixture's own overLayer, which is a panel object and not a component; the stage's
    // panel object is result.
    ZavStageOverLayer* overLayer = nullptr;
};

TEST_F(StageModeTest, TheHudShowsStageScoreTargetAndTime) {
    GameControllerStage& s = startStage();
    EXPECT_EQ(shown(s.stageText.get()), "1");
    EXPECT_EQ(shown(s.scoreText.get()), "000");
    EXPECT_EQ(shown(s.targetText.get()), "020");
    EXPECT_EQ(shown(s.timeText.get()), "030");
    ballIn(3);
    // The stage clock counts whole seconds, so 1.05 s of play takes exactly one off the 30.
    play(1.05);
    EXPECT_EQ(shown(s.scoreText.get()), "003");
    EXPECT_EQ(shown(s.timeText.get()), "029");
    passStages(1);
    EXPECT_EQ(shown(s.stageText.get()), "2");
    EXPECT_EQ(shown(s.targetText.get()), "050");
    EXPECT_EQ(shown(s.timeText.get()), "030");
}

TEST_F(StageModeTest, StagesAbove5AreDerivedFromStage5) {
    // The shipped stages 1 to 5, then stage 5's target plus 50 a stage, its time and reward.
    const struct {
        int stage, target, time, passReward;
    } expected[] = {{1, 20, 30, 10},  {2, 50, 30, 20},  {3, 90, 30, 30},  {4, 140, 30, 40},
                    {5, 200, 30, 50}, {6, 250, 30, 50}, {7, 300, 30, 50}, {8, 350, 30, 50}};
    GameControllerStage& s = startStage();
    int total = 0;
    // Above stage 5 the target is 200 + 50 * (stage - 5): stage 8 has 200 + 150 = 350, and the
    // stage 9 reached after the loop has 400.
    for (const auto& e : expected) {
        ASSERT_EQ(s.currentStage, e.stage);
        EXPECT_EQ(s.targetScore, e.target) << "stage " << e.stage;
        EXPECT_EQ(s.timeLeft, e.time) << "stage " << e.stage;
        const int ballIns = reachTarget();
        finishStage();
        ASSERT_EQ(s.gameStatus, Status_LevelUp) << "stage " << e.stage;
        // A passed stage pays one for each ball-in plus its own reward, so stage 1 gives 7 + 10 =
        // 17.
        EXPECT_EQ(s.GetPassReward(), ballIns + e.passReward) << "stage " << e.stage;
        total += ballIns + e.passReward;
        // The step of 50 holds from stage 5 on; lower down the table sets it, as from 20 to 50
        // between stages 1 and 2.
        if (e.stage >= 5) {
            EXPECT_EQ(s.GetNextTarget(), e.target + 50);
        }
        s.LevelUp();
    }
    EXPECT_EQ(s.GetTotalReward(), total);
    EXPECT_EQ(s.targetScore, 400) << "stage 9";
}

TEST_F(StageModeTest, ThePassPanelShowsTheStagesRewardOnce) {
    GameControllerStage& s = startStage();
    for (int i = 0; i < 7; ++i)
        ballIn(3);
    finishStage();
    ASSERT_TRUE(pass->activeSelf());
    EXPECT_EQ(shown(passLayer->scoreText.get()), "21");
    EXPECT_EQ(shown(passLayer->rewardText.get()), "17") << "7 ball-ins and stage 1's 10";
    EXPECT_EQ(shown(passLayer->targetText.get()), "50");
    // Hiding and showing the panel makes it fill in its texts a second time. The reward must not
    // be added to the run's total by that, or 17 would become 34.
    pass->setActive(false);
    pass->setActive(true);
    EXPECT_EQ(shown(passLayer->rewardText.get()), "17");
    EXPECT_EQ(s.GetTotalReward(), 17) << "showing the panel again adds nothing";
    s.LevelUp();
    EXPECT_FALSE(pass->activeSelf());
    EXPECT_EQ(s.gameStatus, Status_Normal) << "no count-down panel here: play goes on";
}

TEST_F(StageModeTest, ARevivePaidByAVideoPutsFifteenSecondsBackOnce) {
    // Counted before the run, so the later comparison holds whatever rows the ledger already has.
    const std::int64_t rowsBefore = ledger();
    GameControllerStage& s = startStage();
    finishStage();
    ASSERT_TRUE(stageRevive->activeSelf());
    EXPECT_EQ(s.gameStatus, Status_End) << "the offer holds play";
    s.PressReviveButton();
    EXPECT_TRUE(s.reviveOffered()) << "no video, no revive: the offer stays";

    // Ads start only now, so the first press above met no video and the second one can be paid
    // for.
    startAds();
    s.PressReviveButton();
    ASSERT_NE(ads->fullScreen(), nullptr);
    watchVideo();
    EXPECT_FALSE(stageRevive->activeSelf());
    EXPECT_EQ(s.gameStatus, Status_Normal);
    EXPECT_EQ(s.timeLeft, GameControllerStage::REVIVE_TIME);
    EXPECT_EQ(analytics("reward_ad_complete"), 1);
    // The two plays bracket the 15 s put back: 14.5 s is still inside them and 15.5 s is past the
    // end. With the revive spent, the miss goes straight to the result.
    play(14.5, 0.1);
    EXPECT_FALSE(result->activeSelf());
    play(1.0, 0.1);
    EXPECT_TRUE(result->activeSelf()) << "the second miss ends the run";
    EXPECT_FALSE(stageRevive->activeSelf());
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.0f) << "the result pauses the game";
    EXPECT_EQ(ledger(), rowsBefore) << "a stage run pays nothing";
}

TEST_F(StageModeTest, GivingUpShowsTheRunsResult) {
    GameControllerStage& s = startStage();
    passStages(1);
    ballIn(2);
    finishStage();
    ASSERT_TRUE(s.reviveOffered());
    s.PressGiveupButton();
    EXPECT_FALSE(stageRevive->activeSelf());
    ASSERT_TRUE(result->activeSelf());
    EXPECT_TRUE(s.hasGameEnded());
    EXPECT_EQ(shown(overLayer->scoreText.get()), "23");
    EXPECT_EQ(shown(overLayer->stageText.get()), "2") << "the stage reached";
    // Only the passed stage pays: 7 ball-ins and its reward of 10. The ball-in of the unfinished
    // stage 2 adds its 2 points to the score, 21 + 2 = 23, but nothing to the reward.
    EXPECT_EQ(shown(overLayer->rewarText.get()), std::to_string(7 + 10));
    result->setActive(false);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.0f);
}

TEST_F(StageModeTest, TheRecordIsARunThatPassesMoreStagesThanAnyEarlierOne) {
    const struct {
        int passes;
        bool record;
        int kept;
    } runs[] = {{0, false, 0}, {1, true, 1}, {1, false, 1}, {2, true, 2}, {1, false, 2}};
    // The best count carries over from run to run, so the order of the rows matters. The third run
    // passes one stage, as the second did, and a tie is no record; the fourth raises the best to
    // 2, and the last leaves it there.
    for (const auto& run : runs) {
        GameControllerStage& s = startStage();
        passStages(run.passes);
        s.TouchQuitEarly();
        ASSERT_TRUE(result->activeSelf());
        EXPECT_EQ(s.isNewRecord(), run.record) << run.passes << " stages";
        EXPECT_EQ(overLayer->recoredImage->gameObject().activeSelf(), run.record);
        EXPECT_EQ(GameControllerStage::mostStagesPassed(), run.kept);
        endStage();
    }
}

TEST_F(StageModeTest, TheResultsDoubleButtonPaysNothing) {
    const std::int64_t rowsBefore = ledger();
    auto& sdk = holder->addComponent<GameSDKManager>();
    for (const bool hostVideo : {false, true}) {
        sdk.hasVideo = hostVideo;
        GameControllerStage& s = startStage();
        // Switched off beforehand, so an enabled button afterwards can only come from the result
        // being shown with a video at hand.
        overLayer->doubleBtn->setInteractable(false);
        s.TouchQuitEarly();
        EXPECT_EQ(overLayer->doubleBtn->interactable(), hostVideo);
        // Called directly, so it also runs in the round where the button is disabled; that is the
        // path that opens the dialog.
        overLayer->DoubleUpBtnCallback();
        const auto* dialog = result->getComponentInChildren<MessageDialog>();
        if (hostVideo) {
            EXPECT_FALSE(overLayer->doubleBtn->interactable()) << "switched off, still shown";
            EXPECT_EQ(dialog, nullptr);
        } else {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(shown(dialog->message.get()), "Videos not available!");
        }
        EXPECT_EQ(ledger(), rowsBefore);
        endStage();
    }
}

TEST_F(StageModeTest, AQuitDuringTheCountDownEndsTheRunForGood) {
    engine::GameObject& countDown = engine::GameObject::create("CountDownLayer");
    countDown.addComponent<ZavCountDownLayer>();
    // The panel starts hidden, so finding it active after startStage shows that the stage opened
    // it.
    countDown.setActive(false);
    GameControllerStage& s = startStage(&countDown);
    ASSERT_TRUE(countDown.activeSelf());
    play(1.0);
    ASSERT_EQ(s.gameStatus, Status_CountDown);
    s.TouchQuitEarly();
    ASSERT_TRUE(result->activeSelf());
    EXPECT_FALSE(countDown.activeSelf()) << "the result closes the count-down";
    // With 1 s already played, 3 s more would outlast the 2.3 s count-down if it were still
    // running and could start play.
    play(3.0);
    EXPECT_EQ(s.gameStatus, Status_End);
    result->setActive(false);  // even with the game running again behind the result
    // Twice the stage's 30 s: a clock that had started would run out here and bring up the revive
    // offer.
    play(60.0, 0.1);
    EXPECT_EQ(s.gameStatus, Status_End);
    EXPECT_EQ(s.timeLeft, 30) << "the stage's clock never started";
    EXPECT_FALSE(stageRevive->activeSelf());
}

TEST_F(StageModeTest, ThePausePanelStandsTheStageClock) {
    GameControllerStage& s = startStage();
    engine::GameObject& pausePanel = engine::GameObject::create("PauseLayer", scene);
    auto& pause = pausePanel.addComponent<ZavPauseLayer>();
    pausePanel.setActive(false);
    auto& gameUi = scene->addComponent<GameUIController>();
    gameUi.pauseLayer = &pausePanel;
    // Whole seconds come off the clock, so 3.5 s leaves 27. The 20 s under pause count for
    // nothing, and one more second of play makes 4.5 s in all, which leaves 26.
    play(3.5);
    ASSERT_EQ(s.timeLeft, 27);
    gameUi.PauseBtnCallback();
    EXPECT_EQ(s.gameStatus, Status_Pause);
    play(20);
    EXPECT_EQ(s.timeLeft, 27);
    pause.ContinueGame();
    EXPECT_EQ(s.gameStatus, Status_Normal);
    play(1.0);
    EXPECT_EQ(s.timeLeft, 26);
}

}  // namespace
}  // namespace quarzo::testing_game
