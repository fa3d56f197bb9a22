/*
 * Drives the revive panel through its enable, update and disable callbacks. Enabling resets the
 * bar and tip, fills in the scores and starts the slide; the end of the slide sets countDown,
 * which lets update drain the bar. Disabling resumes the game and puts the panel back at rest.
 */
#include "game/ZavReviveLayer.h"

#include <algorithm>

#include "ads/AdController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdRewarded.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/GameController.h"
#include "game/ZavSingleOverLayer.h"
#include "sim/GameSession.h"
#include "ui/OverlaySlide.h"

namespace quarzo {

void ZavReviveLayer::onEnable() {
    countDown = false;
    currentTime = 0;
    if (auto* bar = progressBar.get())
        bar->setFillAmount(1.0f);
    if (engine::GameObject* tip = noAdTip.get())
        tip->setActive(false);
    showScores();
    if (auto* panel = bg.get()) {
        // The slide may end after this layer is gone, so the callback holds a weak reference and
        // checks it.
        engine::Weak<ZavReviveLayer> self(this);
        // The bar starts draining once the panel has arrived.
        slidePanelIn(panel->gameObject(), [self] {
            if (auto* s = self.get())
                s->countDown = true;
        });
    }
}

void ZavReviveLayer::showScores() {
    if (auto* text = scoreText.get(); text && GameSession::instance)
        text->setText(std::to_string(GameSession::instance->GetScore()));
    // Only the time-limit and endless games keep a best; the session core tells which.
    GameController* game = GameController::instance;
    const bool hasBest = game && game->levelCode > 0;
    if (engine::GameObject* group = bestGroup.get())
        group->setActive(hasBest);
    if (auto* text = bestText.get(); text && hasBest)
        text->setText(std::to_string(ZavSingleOverLayer::earlierBest(game->levelCode)));
}

void ZavReviveLayer::update() {
    if (!countDown)
        return;
    // Unscaled time keeps the bar moving even at time scale 0.
    currentTime += engine::time().unscaledDeltaTime;
    // With a delayTime of 8, 2 s leave the bar at 0.75. Time runs on past the end, hence the floor
    // at 0; a delayTime of 0 shows an empty bar instead of dividing by it.
    if (auto* bar = progressBar.get())
        bar->setFillAmount(delayTime > 0 ? std::max(0.0f, 1.0f - currentTime / delayTime) : 0.0f);
}

void ZavReviveLayer::onDisable() {
    if (GameSession::instance)
        GameSession::instance->ResumeGame();
    if (auto* panel = bg.get()) {
        // A slide still running would move the panel again after it is put back, so its tweens are
        // stopped first.
        engine::ui::tween::killTweensOf(panel->gameObject());
        panel->gameObject().transform().setLocalPosition({0, kRestY, 0});
    }
}

void ZavReviveLayer::PressRevive() {
    AdController* ads = AdController::instance;
    if (ads && ads->getRewardedAd() && ads->getRewardedAd()->isLoaded())
        return;
    ShowNoAdTip();
}

void ZavReviveLayer::ShowNoAdTip() {
    engine::GameObject* tip = noAdTip.get();
    // Presses while the tip is up are ignored, so one hide task runs per showing and the 2 s are
    // not extended.
    if (!tip || tip->activeSelf())
        return;
    tip->setActive(true);
    startTask(hideTipLater());
}

engine::Task ZavReviveLayer::hideTipLater() {
    co_await engine::waitSeconds(2.0);
    if (engine::GameObject* tip = noAdTip.get())
        tip->setActive(false);
}

}  // namespace quarzo
