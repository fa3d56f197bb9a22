#include "demo/StageDirector.h"

#include <fmt/format.h>

#include "demo/ShotBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "sim/StageSession.h"
#include "sim/ZavPlayerController.h"
#include "ui/AdPanels.h"

namespace quarzo {

namespace {

// Time for a panel to slide in before its buttons are pressed.
constexpr double kPanelSettle = 0.8;
// How long to wait for a rewarded video to open after the press, and how often to try.
constexpr double kVideoOpenWait = 1.5;
constexpr int kReviveAttempts = 4;
// No throw starts in a stage's last seconds: a throw takes up to ~1.7 s from the press to the
// release, and a release after the clock has run out is never seen (play has stopped).
constexpr int kLastThrowSeconds = 2;

ZavPlayerController* swipeInput() {
    GameSession* game = GameSession::instance;
    return game ? game->gameObject().getComponent<ZavPlayerController>() : nullptr;
}

}  // namespace

std::string StageAutoplayResult::toJson() const {
    return fmt::format(
        "{{\"mode\":\"stage\",\"stages_passed\":{},\"score\":{},\"shots\":{},\"revived\":{},"
        "\"rewards\":{}}}",
        stagesPassed, score, shots, revived ? "true" : "false", rewards);
}

void StageDirector::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
}

void StageDirector::start() {
    // The time-limit game's mix of shots: mostly clean, some off the ring, a few misses.
    mix_.emplace(true, seed);
}

void StageDirector::enter(Step step) {
    static const char* const names[] = {"menu",         "stage",  "passed", "offer",
                                        "revive video", "result", "done"};
    if (step != step_)
        engine::logf("Stage autoplay: {} at frame {}", names[static_cast<int>(step)],
                     engine().time().frameCount);
    step_ = step;
    stepStart_ = engine().time().unscaledTime;
    if (step != Step::Stage)
        wasPlaying_ = false;  // play stops at every panel
}

double StageDirector::inStep() const {
    return engine().time().unscaledTime - stepStart_;
}

void StageDirector::ensureBot() {
    if (bot_)
        return;
    auto& bot = engine::GameObject::create("ShotBot").addComponent<ShotBot>();
    bot.setSeed(seed);
    engine::Weak<ShotBot> weak(&bot);
    bot.onOutcome = [this, weak](const ShotBot::Outcome&) {
        if (ShotBot* b = weak.get())
            b->target = mix_->next();
    };
    bot_ = &bot;
}

void StageDirector::holdThrows(bool hold) {
    // The bot stays enabled, so the outcome of a ball in flight still reaches it; holding only
    // keeps it from starting another throw.
    if (ShotBot* bot = bot_.get())
        bot->maxThrows = hold ? bot->throwsMade() : -1;
}

void StageDirector::resumeHeldBall() {
    // A ball still held from before play stopped needs the finger back on it to be thrown.
    ZavPlayerController* swipe = swipeInput();
    if (swipe && swipe->isPressed && swipe->currentBall && !engine().input().pointerHeld())
        engine().input().pointerDown(engine().input().pointerPosition());
}

bool StageDirector::collectVideo() {
    const engine::AdFullScreen* ad = engine::AdService::of(engine()).fullScreen();
    if (!ad || ad->kind != engine::AdFullScreen::Kind::Rewarded)
        return false;
    if (ad->rewardEarned)
        finger_->tap(AdPanels::COLLECT_BUTTON);
    stepStart_ = engine().time().unscaledTime;  // the step's waits count from the close
    return true;
}

bool StageDirector::wantsRevive() const {
    const StageSession* stage = StageSession::current();
    return stage && stage->stagesPassed() < maxStages && reviveAttempts_ < kReviveAttempts;
}

void StageDirector::update() {
    finger_->update();
    if (finger_->busy())
        return;
    StageSession* stage = StageSession::current();
    const bool fingerFree = !engine().input().pointerHeld();

    switch (step_) {
        case Step::Menu:
            if (finger_->tap("PlayStageButton"))
                enter(Step::Stage);
            return;
        case Step::Stage: {
            if (!stage)
                return;
            ensureBot();
            if (stage->hasGameEnded()) {
                enter(Step::Result);
                return;
            }
            if (stage->gameStatus == Status_LevelUp) {
                enter(Step::Passed);
                return;
            }
            if (stage->reviveOffered()) {
                enter(Step::Offer);
                return;
            }
            const bool playing = stage->gameStatus == Status_Normal;
            if (playing && !wasPlaying_)
                resumeHeldBall();
            wasPlaying_ = playing;
            holdThrows(!playing || stage->stagesPassed() >= maxStages ||
                       stage->timeLeft <= kLastThrowSeconds);
            return;
        }
        case Step::Passed:
            holdThrows(true);
            if (!stage)
                return;
            if (stage->gameStatus != Status_LevelUp) {
                enter(Step::Stage);
                return;
            }
            // The panel stays until the press has reached it; a second press waits as long.
            if (inStep() >= kPanelSettle && fingerFree && finger_->tap("NextStageButton"))
                stepStart_ = engine().time().unscaledTime;
            return;
        case Step::Offer:
            holdThrows(true);
            if (!stage || inStep() < kPanelSettle || !fingerFree)
                return;
            if (!stage->reviveOffered()) {
                enter(Step::Stage);
                return;
            }
            if (!wantsRevive()) {
                finger_->tap("GiveUpButton");
                enter(Step::Stage);
                return;
            }
            ++reviveAttempts_;
            finger_->tap("ReviveButton");
            enter(Step::ReviveVideo);
            return;
        case Step::ReviveVideo:
            if (!stage)
                return;
            if (collectVideo())
                return;
            if (!stage->reviveOffered()) {
                enter(Step::Stage);
            } else if (inStep() > kVideoOpenWait) {
                enter(Step::Offer);  // no video came (or it paid nothing): the offer is still open
            }
            return;
        case Step::Result:
            holdThrows(true);
            if (!stage || inStep() < kPanelSettle)
                return;
            takeResult();
            enter(Step::Done);
            return;
        case Step::Done:
            return;
    }
}

void StageDirector::takeResult() {
    const StageSession* stage = StageSession::current();
    if (!stage || !stage->result())
        return;
    result_.stagesPassed = stage->stagesPassed();
    result_.score = stage->result()->score;
    result_.shots = stage->result()->shots;
    result_.revived = stage->hasRevive;
    result_.rewards = stage->GetTotalReward();
    result_.finished = true;
}

}  // namespace quarzo
