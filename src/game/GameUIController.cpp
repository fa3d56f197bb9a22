/*
 * Opens and closes the pause panel and starts the ad service with the scene. The pause button and
 * the back key share PauseBtnCallback, which shows the panel and moves the session from
 * Status_Normal to Status_Pause, so a repeated press is ignored.
 */
#include "game/GameUIController.h"

#include "ads/AdController.h"
#include "audio/UISounds.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "sim/GameSession.h"

namespace quarzo {

void GameUIController::start() {
    // The same initialisation as the ad controller's; the service ignores a repeat.
    const std::string appId =
        AdController::instance ? AdController::instance->appId : std::string("sim-app-quarzo");
    engine::AdService::of(engine()).initialize(appId);
}

void GameUIController::update() {
    GameSession* game = GameSession::instance;
    // The callback tests the status too, but testing it here keeps back presses outside play from
    // writing its log line.
    if (engine().input().backKeyDown() && game && game->gameStatus == Status_Normal)
        PauseBtnCallback();
}

void GameUIController::PauseBtnCallback() {
    GameSession* game = GameSession::instance;
    if (!game || game->gameStatus != Status_Normal) {
        engine::log("GameUIController.PauseBtnCallback: not in play, ignored");
        return;
    }
    sounds::button();
    if (engine::GameObject* layer = pauseLayer.get())
        layer->setActive(true);
    game->gameStatus = Status_Pause;
}

void GameUIController::resume() {
    // Play runs at the configured speed, which need not be 1; without a configuration the time
    // scale stays as it is.
    if (ZavGameConfig::instance)
        engine().time().timeScale = ZavGameConfig::instance->gameTimeScale;
    if (engine::GameObject* layer = pauseLayer.get())
        layer->setActive(false);
}

}  // namespace quarzo
