#pragma once
#include "audio/ZavSoundController.h"

namespace quarzo::sounds {

// The screens' effects; silent when the sound controller is not there (tests, tools).
inline void button() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playButton();
}
inline void readyGo() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playReadyGo();
}
inline void gameOver() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playGameOver();
}
inline void passLevel() {
    if (ZavSoundController::instance)
        ZavSoundController::instance->playPassLevel();
}

}  // namespace quarzo::sounds
