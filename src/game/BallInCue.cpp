/*
 * Listens for scored balls while enabled and builds a short-lived pill for each one, which tweens
 * move, fade and finally destroy. The ring's world position is projected onto the canvas, then
 * turned into a start and an end that fit under the ceiling. No cue is kept in a member, so
 * several can be on screen at once.
 */
#include "game/BallInCue.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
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
// The cue starts a little under the ring, over the net, so its rise ends over the board.
constexpr glm::vec2 kStartBelowRing{0, -24};
// The swish glow's flash.
constexpr float kGlowSeconds = 0.6f;
}  // namespace

void BallInCue::onEnable() {
    // The handler captures this component, so onDisable() has to remove it by its token; otherwise
    // a later basket would call into a disabled or destroyed object.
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
    // A depth of zero or less means the ring is not in front of the camera, so its projected x and
    // y would be meaningless.
    if (screen.z <= 0)
        return kFallback;
    return canvas->screenToCanvas({screen.x, screen.y});
}

float BallInCue::ceiling() const {
    ui::Canvas* canvas = ui::rectOf(gameObject()).canvas();
    // Heights are measured from the canvas centre, hence the half: a canvas 1000 units high with a
    // clearance of 100 gives a ceiling of 400.
    const float half = (canvas ? canvas->size().y : ui::Canvas::kReferenceResolution.y) * 0.5f;
    return half - topClearance;
}

BallInCue::Path BallInCue::pathFrom(glm::vec2 ring, float ceiling) {
    Path path{ring + kStartBelowRing, ring + kStartBelowRing + glm::vec2(0, kRise)};
    // The path holds centres, so half the pill's height is added to find its top. With the ring at
    // 400 and the ceiling at 420, the path runs from 376 to 436 and its top reaches 480; both ends
    // drop by 60, which keeps the full rise.
    const float over = path.to.y + kSize.y * 0.5f - ceiling;
    if (over > 0) {
        path.from.y -= over;
        path.to.y -= over;
    }
    return path;
}

void BallInCue::show(int score) {
    ++shown_;
    const bool clean = score == 3;
    const glm::vec2 ring = ringOnCanvas();
    const Path path = pathFrom(ring, ceiling());
    const float seconds = kHoldSeconds + kFadeSeconds;
    if (clean) {
        // Made before the pill, so that the pill is drawn over it.
        engine::GameObject& flash = ui::createUIObject("SwishGlow", &gameObject());
        ui::rectOf(flash).place({0.5f, 0.5f}, {300, 300}, ring);
        auto& glow = flash.addComponent<ui::Image>();
        glow.sprite = ui::loadSprite("Sprites/fx/glow");
        glow.setColor(UIKit::hex(0x27E1FF, 0.8f));
        glow.raycastTarget = false;
        // The capture refers to the scene object, not to a local variable, so it is still valid
        // when the tween ends, long after show() has returned.
        ui::tween::fade(glow, 0.0f, kGlowSeconds)->onComplete([&flash] {
            engine::GameObject::destroy(&flash);
        });
        ui::tween::scale(flash, 1.6f, kGlowSeconds);
    }
    // The pill and its figure fade together.
    ui::Image& pill =
        UIKit::inset(gameObject(), kSize, UIKit::hex(0x0B1026, 0.82f), kSize.y * 0.5f);
    pill.raycastTarget = false;
    engine::GameObject& object = pill.gameObject();
    object.setName("BallInCue");
    ui::rectOf(object).place({0.5f, 0.5f}, kSize, path.from);
    auto& group = object.addComponent<ui::CanvasGroup>();
    group.blocksRaycasts = false;
    ui::Text& label =
        UIKit::label(object, clean ? "+3" : "+2", 64, clean ? UIKit::gold() : UIKit::title(), true);
    label.outlineWidth = 3;
    label.outlineColor = UIKit::hex(0x0B1026, 0.9f);
    label.shadowOffset = {0, 0};
    label.wrap = false;
    label.raycastTarget = false;
    ui::rectOf(label.gameObject()).stretch();
    ui::tween::moveLocal(object, {path.to.x, path.to.y, 0}, seconds)->setEase(ui::Ease::OutQuad);
    // The fade waits 0.6 s and lasts 0.25 s, so it ends together with the 0.85 s rise, and the
    // pill is destroyed only once it is invisible.
    ui::tween::fade(group, 0.0f, kFadeSeconds)->setDelay(kHoldSeconds)->onComplete([&object] {
        engine::GameObject::destroy(&object);
    });
}

}  // namespace quarzo
