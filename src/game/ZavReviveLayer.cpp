#include "game/ZavReviveLayer.h"

#include <algorithm>

#include "ads/AdController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdRewarded.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tweens.h"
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
    if (auto* panel = bg.get()) {
        engine::Weak<ZavReviveLayer> self(this);
        // The bar starts draining once the panel has arrived.
        slidePanelIn(panel->gameObject(), [self] {
            if (auto* s = self.get())
                s->countDown = true;
        });
    }
}

void ZavReviveLayer::update() {
    if (!countDown)
        return;
    currentTime += engine::time().unscaledDeltaTime;
    if (auto* bar = progressBar.get())
        bar->setFillAmount(delayTime > 0 ? std::max(0.0f, 1.0f - currentTime / delayTime) : 0.0f);
}

void ZavReviveLayer::onDisable() {
    if (GameSession::instance)
        GameSession::instance->ResumeGame();
    if (auto* panel = bg.get()) {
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
