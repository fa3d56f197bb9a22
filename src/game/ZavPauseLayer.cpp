#include "game/ZavPauseLayer.h"

#include "engine/core/GameObject.h"
#include "sim/GameSession.h"

namespace quarzo {

void ZavPauseLayer::onEnable() {
    if (GameSession::instance)
        GameSession::instance->PauseGame();
}

void ZavPauseLayer::onDisable() {
    if (GameSession::instance)
        GameSession::instance->ResumeGame();
}

void ZavPauseLayer::ContinueGame() {
    if (GameSession::instance)
        GameSession::instance->gameStatus = Status_Normal;
    gameObject().setActive(false);
}

void ZavPauseLayer::TouchQuit() {
    gameObject().setActive(false);
}

}  // namespace quarzo
