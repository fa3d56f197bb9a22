#include "game/BallInCue.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "sim/ZavBall.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {
// Where the cue appears when the ring is not on screen (or there is no camera): above centre.
constexpr glm::vec2 kFallback{0, 260};
}  // namespace

void BallInCue::onEnable() {
    token_ = ZavBall::OnBallIn.add([this](int score) { show(score); });
}

void BallInCue::onDisable() {
    ZavBall::OnBallIn.remove(token_);
}

glm::vec2 BallInCue::ringOnCanvas() const {
    engine::GameObject* ring = engine::GameObject::findWithTag("ring");
    engine::Camera* camera = engine::Camera::main();
    ui::Canvas* canvas = ui::rectOf(gameObject()).canvas();
    if (!ring || !camera || !canvas)
        return kFallback;
    const glm::vec3 screen = camera->worldToScreenPoint(ring->transform().position());
    if (screen.z <= 0)
        return kFallback;
    return canvas->screenToCanvas({screen.x, screen.y});
}

void BallInCue::show(int score) {
    ++shown_;
    const bool clean = score == 3;
    const glm::vec2 at = ringOnCanvas() + glm::vec2(0, 40);
    if (clean) {
        engine::GameObject& flash = ui::createUIObject("SwishGlow", &gameObject());
        ui::rectOf(flash).place({0.5f, 0.5f}, {300, 300}, at);
        auto& glow = flash.addComponent<ui::Image>();
        glow.sprite = ui::loadSprite("Sprites/fx/glow");
        glow.setColor(UIKit::hex(0x27E1FF, 0.8f));
        glow.raycastTarget = false;
        ui::tween::fade(glow, 0.0f, kSeconds)->onComplete([&flash] {
            engine::GameObject::destroy(&flash);
        });
        ui::tween::scale(flash, 1.6f, kSeconds);
    }
    ui::Text& label = UIKit::label(gameObject(), clean ? "+3" : "+2", 72,
                                   clean ? UIKit::gold() : UIKit::title(), true);
    label.outlineWidth = 3;
    label.outlineColor = UIKit::hex(0x0B1026, 0.9f);
    label.raycastTarget = false;
    engine::GameObject& object = label.gameObject();
    object.setName("BallInCue");
    ui::rectOf(object).place({0.5f, 0.5f}, {200, 100}, at);
    ui::tween::moveLocal(object, {at.x, at.y + kRise, 0}, kSeconds)->setEase(ui::Ease::OutQuad);
    ui::tween::fade(label, 0.0f, kSeconds)->onComplete([&object] {
        engine::GameObject::destroy(&object);
    });
}

}  // namespace quarzo
