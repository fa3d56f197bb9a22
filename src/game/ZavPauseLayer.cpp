#include "game/ZavPauseLayer.h"

#include "engine/core/GameObject.h"
#include "game/GameController.h"

namespace quarzo {

void ZavPauseLayer::onEnable() {
    if (GameController::instance)
        GameController::instance->PauseGame();
}

void ZavPauseLayer::onDisable() {
    if (GameController::instance)
        GameController::instance->ResumeGame();
}

void ZavPauseLayer::ContinueGame() {
    if (GameController::instance)
        GameController::instance->gameStatus = Status_Normal;
    gameObject().setActive(false);
}

void ZavPauseLayer::TouchQuit() {
    gameObject().setActive(false);
}

}  // namespace quarzo
