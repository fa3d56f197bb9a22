/*
 * Counts releases and balls in by listening to events, and redraws the two displays when one
 * fires. onEnable() and onDisable() must stay paired, since the handlers hold a pointer to this
 * component.
 */
#include "game/PowerPracticeHud.h"

#include <fmt/format.h>

#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "sim/Player.h"
#include "sim/ZavBall.h"

namespace quarzo {

void PowerPracticeHud::onEnable() {
    ballInToken_ = ZavBall::OnBallIn.add([this](int) {
        ++balls;
        show();
    });
    // The player must be set before enabling; without it releases go uncounted.
    if (Player* p = player.get()) {
        subscribed_ = p;
        releaseToken_ = p->OnRelease.add([this](engine::GameObject&) {
            ++shots;
            show();
        });
    }
    show();
}

void PowerPracticeHud::onDisable() {
    ZavBall::OnBallIn.remove(ballInToken_);
    // The figure may be gone already when the scene unloads.
    if (Player* p = player.get(); p && p == subscribed_)
        p->OnRelease.remove(releaseToken_);
    // The token is valid just for the player it came from, hence the remembered pointer.
    subscribed_ = nullptr;
}

void PowerPracticeHud::update() {
    if (engine().input().backKeyDown())
        HomeBtnCallback();
}

void PowerPracticeHud::HomeBtnCallback() {
    sounds::button();
    engine().scenes().loadScene("StartScene");
}

void PowerPracticeHud::show() {
    // At least three digits: 7 shows as 007, 1000 in full.
    if (engine::ui::Text* t = shotsText.get())
        t->setText(fmt::format("{:03d}", shots));
    if (engine::ui::Text* t = inText.get())
        t->setText(fmt::format("{:03d}", balls));
}

}  // namespace quarzo
