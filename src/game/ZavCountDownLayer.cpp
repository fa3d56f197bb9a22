/*
 * Runs the opening count-down as a single task started on enabling. The session is put into the
 * count-down status first, both images are reset, and the task then pops them in turn, starts the
 * game and hides the layer.
 */
#include "game/ZavCountDownLayer.h"

#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tweens.h"
#include "sim/GameSession.h"

namespace quarzo {

namespace {
constexpr float kStartScale = 0.5f;
constexpr float kEndScale = 2.0f;
constexpr float kPopSeconds = 1.0f;
}  // namespace

void ZavCountDownLayer::onEnable() {
    if (GameSession::instance)
        GameSession::instance->gameStatus = Status_CountDown;
    // A finished pop leaves an image transparent and enlarged, so both are restored here and the
    // layer can be shown again.
    for (auto* image : {readyImg.get(), goImg.get()}) {
        if (!image)
            continue;
        image->setAlpha(1.0f);
        image->gameObject().transform().setLocalScale(glm::vec3(kStartScale));
        image->gameObject().setActive(false);
    }
    sounds::readyGo();
    startTask(run());
}

void ZavCountDownLayer::pop(engine::ui::Image& image) {
    image.gameObject().setActive(true);
    engine::ui::tween::fade(image, 0.0f, kPopSeconds);
    engine::ui::tween::scale(image.gameObject(), kEndScale, kPopSeconds);
}

// At time scale 1, READY appears at 0.5 s, GO at 1.3 s while READY is still fading, and play
// starts at 2.3 s, when GO's one-second pop is over.
engine::Task ZavCountDownLayer::run() {
    // Each wait is scaled by the time scale read when it starts: real seconds at a steady scale.
    co_await engine::waitSeconds(0.5 * engine::time().timeScale);
    if (auto* ready = readyImg.get())
        pop(*ready);
    co_await engine::waitSeconds(0.8 * engine::time().timeScale);
    if (auto* go = goImg.get())
        pop(*go);
    co_await engine::waitSeconds(1.0 * engine::time().timeScale);
    if (GameSession::instance)
        GameSession::instance->StartGame();
    gameObject().setActive(false);
}

}  // namespace quarzo
