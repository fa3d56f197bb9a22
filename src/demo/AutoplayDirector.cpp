/*
 * Runs as a state machine: update() lets the finger finish its current press, then clears an
 * interstitial, then handles the current step, moving on by at most one step a call. The shot bot
 * does the throwing during the game step, is switched off when the game ends and comes back after
 * a revive. The revive video leads back to the game when the revive took effect and to the offer
 * when it did not. finish() fills the result just before the last step is entered, so result() is
 * complete once done() is true.
 */
#include "demo/AutoplayDirector.h"

#include "common/SingleMode.h"
#include "demo/ShotMix.h"

#include <fmt/format.h>

#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "demo/ShotBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "game/GameController.h"
#include "sim/ZavBall.h"
#include "sim/ZavPlayerController.h"
#include "ui/AdPanels.h"

namespace quarzo {

namespace {

// Time for a panel to slide in before its buttons are pressed.
constexpr double kPanelSettle = 0.8;
// How long to wait for a rewarded video to open after the press, and how often to try.
constexpr double kVideoOpenWait = 1.5;
constexpr int kReviveAttempts = 4;
// When the double reward's message has slid in after the video's close, and its close button.
constexpr double kMessageSettle = 0.7;
constexpr const char* kMessageClose = "ButtonClose";
constexpr int kLevelTime = levelCode(SingleMode::TIME);

bool active(const engine::Weak<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

}  // namespace

// Doubled braces are fmt's escape for literal ones. The mode is written without JSON escaping,
// which works because start() sets it to one of two plain words.
std::string AutoplayResult::toJson() const {
    return fmt::format(
        "{{\"mode\":\"{}\",\"score\":{},\"shots\":{},\"goals\":{},\"clean\":{},\"percent\":{},"
        "\"coins\":{},\"best\":{},\"balance\":{},\"revives\":{}}}",
        mode, score, shots, goals, clean, percent, coins, best, balance, revives);
}

void AutoplayDirector::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
}

// timeMode and seed are read here and not in awake(), because runAutoplay() sets them after
// addComponent() has returned.
void AutoplayDirector::start() {
    mix_.emplace(timeMode, seed);
    result_.mode = timeMode ? "time" : "endless";
}

// Restarts the step's clock, also when the same step is entered again. The names are indexed by
// the enum's value, so they must keep the order of Step.
void AutoplayDirector::enter(Step step) {
    static const char* const names[] = {"menu",   "game",         "offer",   "revive video",
                                        "result", "double video", "uploads", "done"};
    if (step != step_)
        engine::logf("Autoplay: {} at frame {}", names[static_cast<int>(step)],
                     engine().time().frameCount);
    step_ = step;
    stepStart_ = engine().time().unscaledTime;
}

double AutoplayDirector::inStep() const {
    return engine().time().unscaledTime - stepStart_;
}

void AutoplayDirector::ensureBot() {
    if (bot_)
        return;
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.setSeed(seed);
    engine::Weak<ShotBot> weak(&bot);
    // Each outcome picks the target for the next shot. mix_ must exist by then: start() sets it,
    // and the bot is created from update().
    bot.onOutcome = [this, weak](const ShotBot::Outcome&) {
        if (ShotBot* b = weak.get())
            b->target = mix_->next();
    };
    bot_ = &bot;
}

void AutoplayDirector::pauseBot() {
    if (ShotBot* bot = bot_.get(); bot && bot->enabled()) {
        bot->setEnabled(false);
        finger_->release();
    }
}

// Does nothing while the bot is already running, so update() can call it on each pass of normal
// play; the press below happens just on the change from paused to running.
void AutoplayDirector::resumeBot() {
    ShotBot* bot = bot_.get();
    if (!bot || bot->enabled())
        return;
    // A ball still held from before the pause needs the finger back on it to be thrown.
    GameController* game = GameController::instance;
    auto* swipe = game ? game->gameObject().getComponent<ZavPlayerController>() : nullptr;
    if (swipe && swipe->isPressed && !engine().input().pointerHeld())
        engine().input().pointerDown(engine().input().pointerPosition());
    bot->setEnabled(true);
}

// Returns true as long as an interstitial is open, whether or not the tap found its button, so the
// caller stays off the screens beneath it.
bool AutoplayDirector::closeInterstitial() {
    const engine::AdFullScreen* ad = engine::AdService::of(engine()).fullScreen();
    if (!ad || ad->kind != engine::AdFullScreen::Kind::Interstitial)
        return false;
    finger_->tap(AdPanels::CLOSE_BUTTON);
    return true;
}

// Returns true while a rewarded video is open, which tells the step to keep waiting. The collect
// button is left alone until the reward is earned.
bool AutoplayDirector::collectVideo() {
    const engine::AdFullScreen* ad = engine::AdService::of(engine()).fullScreen();
    if (!ad || ad->kind != engine::AdFullScreen::Kind::Rewarded)
        return false;
    if (ad->rewardEarned)
        finger_->tap(AdPanels::COLLECT_BUTTON);
    // A video of 30 s therefore does not use up the 1.5 s of kVideoOpenWait: inStep() starts from
    // 0 again on each pass through here.
    stepStart_ = engine().time().unscaledTime;  // the step's waits count from the close
    return true;
}

void AutoplayDirector::update() {
    finger_->update();
    if (finger_->busy())
        return;
    // Comes before the switch so that no step presses a button while an interstitial is open.
    if (closeInterstitial())
        return;
    GameController* game = GameController::instance;

    switch (step_) {
        case Step::Menu:
            // A tap that finds no button leaves the step unchanged, so the press is tried again on
            // the next pass until the menu is there.
            if (finger_->tap(timeMode ? "PlayTimeButton" : "PlayEndlessButton"))
                enter(Step::Game);
            return;
        case Step::Game:
            if (!game)
                return;
            ensureBot();
            if (game->gameStatus == Status_Normal || game->gameStatus == Status_CountDown) {
                resumeBot();
                return;
            }
            if (game->gameStatus != Status_End)
                return;
            pauseBot();
            // The active over layer tells a game that is finally over from one that still offers a
            // revive.
            enter(active(game->overLayer) ? Step::Result : Step::Offer);
            return;
        case Step::Offer:
            if (!game || inStep() < kPanelSettle)
                return;
            // With revives = 2 the third offer is declined; with 0 the first one is. The attempts
            // end the loop between offer and video when no video comes four times in a row.
            if (revivesTaken_ >= revives || reviveAttempts_ >= kReviveAttempts) {
                finger_->tap("GiveUpButton");
                enter(Step::Result);
                return;
            }
            ++reviveAttempts_;
            finger_->tap("ReviveButton");
            enter(Step::ReviveVideo);
            return;
        case Step::ReviveVideo:
            if (!game)
                return;
            if (collectVideo())
                return;
            // A revive counts once the game is back in normal play, not when the button is
            // pressed. Clearing the attempts gives the next revive its own four tries.
            if (game->gameStatus == Status_Normal) {
                ++revivesTaken_;
                reviveAttempts_ = 0;
                enter(Step::Game);
            } else if (inStep() > kVideoOpenWait) {
                enter(Step::Offer);  // no video came (or it paid nothing): the offer is still open
            }
            return;
        case Step::Result:
            if (!game || !active(game->overLayer) || inStep() < kPanelSettle)
                return;

            // When the double reward is not wanted, or its button is not showing, the run goes
            // straight on to the uploads.
            if (doubleReward && !doubleTried_ && finger_->visible("DoubleButton")) {
                doubleTried_ = true;
                finger_->tap("DoubleButton");
                enter(Step::DoubleVideo);
                return;
            }
            enter(Step::Uploads);
            return;
        case Step::DoubleVideo:
            if (collectVideo())
                return;
            // The reward's message, once it has slid in, is closed as a player would, who then
            // sees the coins count up.
            if (inStep() > kMessageSettle && finger_->tap(kMessageClose))
                return;
            // The reward is paid 0.1 s after the close.
            if (inStep() > kVideoOpenWait)
                enter(Step::Uploads);
            return;
        case Step::Uploads:
            // The wait ends when neither table has a row left to send, or after uploadSeconds, so
            // a silent server cannot hold the run for longer.
            if (waitForUploads && inStep() < uploadSeconds &&
                (DataLevelsTry::getInstance().QueryOneForUpload() ||
                 DataBooking::getInstance().QueryOneForUpload()))
                return;
            // Must come before enter(Step::Done), since done() turns true there and the run then
            // reads the result.
            finish();
            enter(Step::Done);
            return;
        case Step::Done:
            return;
    }
}

void AutoplayDirector::takeResult() {
    GameController* game = GameController::instance;
    if (!game || !game->result())
        return;
    const SessionResult& recorded = *game->result();
    result_.score = recorded.score;
    result_.shots = recorded.shots;
    result_.goals = recorded.goals;
    result_.clean = recorded.clean;
    result_.percent = recorded.percent;
    result_.coins = game->coinReward;
    result_.revives = game->reviveNum;
}

// Without a game just the balance is filled in, and finished stays false, which runAutoplay()
// turns into exit code 1.
void AutoplayDirector::finish() {
    GameController* game = GameController::instance;
    const DataPlayer& player = DataPlayer::getInstance();
    // The figures as the game's end recorded them: a ball still rolling may add points to
    // the session afterwards, which the result does not count.
    takeResult();
    if (game) {
        result_.doubled = !game->canDoubleReward();
        result_.finished = game->hasGameEnded();
        // The level code of the game played decides which best score is read, not timeMode.
        result_.best =
            game->levelCode == kLevelTime ? player.getBestTimeMode() : player.getBestArcade();
    }
    result_.balance = player.getNumCoin();
}

}  // namespace quarzo
