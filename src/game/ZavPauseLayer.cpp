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
    // Only a game still on: an ended game stays ended whatever its panels do.
    if (GameSession* game = GameSession::instance; game && !game->hasGameEnded())
        game->gameStatus = Status_Normal;
    gameObject().setActive(false);
}

void ZavPauseLayer::TouchQuit() {
    gameObject().setActive(false);
}

}  // namespace quarzo
