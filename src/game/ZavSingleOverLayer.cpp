/*
 * Fills the result panel once on enabling, then polls the game each frame to see whether the
 * reward can still be doubled. When it no longer can, the coins figure passes through the CountUp
 * states: Waiting while a message is on screen, Running while it climbs, then Done. The state
 * returns to None on the next enabling, so the climb runs at most once per showing.
 */
#include "game/ZavSingleOverLayer.h"
#include "common/SingleMode.h"

#include <algorithm>
#include <cmath>

#include "ads/AdController.h"
#include "audio/UISounds.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdRewarded.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/GameController.h"
#include "ui/MessageDialog.h"
#include "ui/OverlaySlide.h"

namespace quarzo {

namespace {

constexpr int kLevelTime = levelCode(SingleMode::TIME);

void setNumber(const engine::Weak<engine::ui::Text>& text, int value) {
    if (auto* t = text.get())
        t->setText(std::to_string(value));
}

}  // namespace

// Any level code other than the time mode's gets the arcade best.
int ZavSingleOverLayer::earlierBest(int levelCode) {
    const DataPlayer& player = DataPlayer::getInstance();
    return levelCode == kLevelTime ? player.getBestTimeMode() : player.getBestArcade();
}

int ZavSingleOverLayer::countedCoins(int from, int to, float elapsed) {
    // Returning the target itself ends the climb on the exact amount, free of float rounding.
    if (elapsed >= kCountUpSeconds)
        return to;
    const float t = std::max(0.0f, elapsed / kCountUpSeconds);
    // From 50 to 100 at 0.35 s, t is 0.5 and OutQuad gives 0.75, so 37.5 is added, floored to 37:
    // the figure shows 87.
    const float eased = engine::ui::evaluate(engine::ui::Ease::OutQuad, t);
    return from + static_cast<int>(std::floor(static_cast<float>(to - from) * eased));
}

void ZavSingleOverLayer::onEnable() {
    countUp_ = CountUp::None;
    GameController* game = GameController::instance;
    if (!game)
        return;
    const int score = game->GetScore();
    // Read before the mode stores this game's result: the best of earlier games.
    const int best = earlierBest(game->levelCode);
    if (engine::GameObject* hint = noRecordHint.get())
        hint->setActive(closeToBest(score, best));
    // A score equal to the best takes the record branch, as does a first game with a best of 0.
    if (score < best) {
        sounds::gameOver();
    } else {
        if (auto* record = recoredImage.get())
            record->gameObject().setActive(true);
        sounds::passLevel();
    }
    setNumber(scoreText, score);
    setNumber(bestText, best);
    setNumber(totalText, game->GetShootTotal());
    setNumber(fieldGoalText, game->GetFieldGoalCount());
    setNumber(cleanShotsText, game->GetCleanShotsCount());
    setNumber(percentText, game->GetGoalPercent());
    setNumber(rewarText, game->coinReward);
    showDoubleButton(offersDouble(game->coinReward) && game->canDoubleReward());
    if (auto* panel = bg.get())
        slidePanelIn(panel->gameObject());
}

void ZavSingleOverLayer::update() {
    // A paid double reward takes the button away, and the coins figure climbs once the
    // player can see it.
    GameController* game = GameController::instance;
    if (game && !game->canDoubleReward()) {
        showDoubleButton(false);
        // The None test makes this start once although update comes by every frame. A reward of
        // 120 climbs from 120 to 240; one outside the offered range never starts.
        if (countUp_ == CountUp::None && offersDouble(game->coinReward)) {
            countFrom_ = game->coinReward;
            countTo_ = 2 * game->coinReward;
            countElapsed_ = 0;
            countUp_ = CountUp::Waiting;
        }
    }
    countUpCoins();
}

void ZavSingleOverLayer::countUpCoins() {
    // Waiting turns to Running in the same call that adds the first frame's time, so no frame is
    // lost once the message has gone.
    if (countUp_ == CountUp::Waiting && !messageOnScreen())
        countUp_ = CountUp::Running;
    if (countUp_ != CountUp::Running)
        return;
    // Real time, so the climb does not depend on the game's time scale.
    countElapsed_ += engine().time().unscaledDeltaTime;
    const int shown = countedCoins(countFrom_, countTo_, countElapsed_);
    if (auto* t = rewarText.get())
        t->setText(std::to_string(shown));
    if (shown == countTo_)
        countUp_ = CountUp::Done;
}

bool ZavSingleOverLayer::messageOnScreen() const {
    // Searches the whole scene, because a dialog may hang under any root. Hidden or already
    // destroyed dialogs do not count as covering the panel.
    for (engine::GameObject* root : engine().rootObjects())
        for (const MessageDialog* d : root->getComponentsInChildren<MessageDialog>())
            if (d->gameObject().activeInHierarchy() && !d->gameObject().isDestroyed())
                return true;
    return false;
}

void ZavSingleOverLayer::onDisable() {
    if (GameController::instance)
        GameController::instance->ResumeGame();
    if (auto* panel = bg.get()) {
        // The slide must be stopped before the position is set, or it would carry on from there
        // and leave the panel off its rest place.
        engine::ui::tween::killTweensOf(panel->gameObject());
        panel->gameObject().transform().setLocalPosition({0, kRestY, 0});
    }
}

void ZavSingleOverLayer::showDoubleButton(bool show) {
    if (auto* button = doubleBtn.get())
        if (button->gameObject().activeSelf() != show)
            button->gameObject().setActive(show);
}

void ZavSingleOverLayer::DoubleUpBtnCallback() {
    sounds::button();
    GameController* game = GameController::instance;
    if (!game)
        return;
    AdController* ads = AdController::instance;
    // Read before the game is asked for the video, so the message depends on the ad's state at the
    // press and not on what that call does to it.
    const bool videoReady = ads && ads->getRewardedAd() && ads->getRewardedAd()->isLoaded();
    game->WatchAdDoubleReward();
    if (!videoReady)
        ShowMessage();
}

void ZavSingleOverLayer::ShowMessage() {
    if (!dialogTemplate)
        return;
    // Made a child of this layer, so messageOnScreen finds it and holds back the coins' climb
    // while it is active.
    engine::GameObject& dialog = engine::instantiate(dialogTemplate, &gameObject());
    dialog.transform().setLocalScale({1, 1, 1});
    dialog.transform().setLocalPosition({0, 0, 0});
    if (auto* message = dialog.getComponent<MessageDialog>())
        message->SetContent("Videos not available!");
    engine::ui::sizeToScreen(engine::ui::rectOf(dialog));
}

}  // namespace quarzo
