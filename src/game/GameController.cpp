#include "game/GameController.h"

namespace quarzo {

GameController* GameController::instance = nullptr;

void GameController::awake() {
    instance = this;
}

void GameController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameController::ShootOnce() {
    ++shootCount;
}

}  // namespace quarzo
