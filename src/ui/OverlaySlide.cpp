/*
 * Moves a panel's background to half the screen size, (540, 960) on a 1080 by 1920 screen, and
 * ignores the time scale so a paused game still shows it.
 */
#include "ui/OverlaySlide.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Tweens.h"

namespace quarzo {

engine::ui::TweenPtr slidePanelIn(engine::GameObject& bg, std::function<void()> done) {
    const glm::vec2 centre = glm::vec2(bg.engine().screenSize()) * 0.5f;
    auto tween = engine::ui::tween::move(bg, {centre.x, centre.y, 0.0f}, 0.5f);
    tween->setEase(engine::ui::Ease::InOutBack);
    tween->setIgnoreTimeScale(true);
    if (done)
        tween->onComplete(std::move(done));
    return tween;
}

}  // namespace quarzo
