/*
 * Runs the time-limit mode by joining the clock of TimeLimitRules to the revive, coin and
 * best-score flow of GameModeController. Clock changes arrive through onTimeChanged and redraw the
 * HUD, while the shared flow reads and saves the best score through overrides backed by
 * DataPlayer.
 */
#include "game/GameControllerTime.h"

#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "game/GameController.h"

namespace quarzo {

GameControllerTime* GameControllerTime::instance = nullptr;

GameControllerTime::GameControllerTime()
    : GameModeController(*this, "time_mode", "ControllerTime", BookingEventType::SINGLE_TIME) {}

void GameControllerTime::awake() {
    instance = this;
    onMessage("DoStartGame", [this] { DoStartGame(); });
}

void GameControllerTime::onDestroy() {
    // A newer controller may already have registered itself in awake, so only its own pointer is
    // cleared.
    if (instance == this)
        instance = nullptr;
}

void GameControllerTime::start() {
    gameConfig = ZavGameConfig::instance;
    if (GameController* game = GameController::instance)
        if (auto* best = game->bestText.get())
            best->setText(formatD3(DataPlayer::getInstance().getBestTimeMode()));
    TimeLimitRules::start();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
}

void GameControllerTime::RefreshTime() {
    // The cast drops the fraction: 59.9 seconds left are formatted as 59.
    if (auto* text = timeText.get())
        text->setText(formatD3(static_cast<long long>(timeLeft)));
}

int GameControllerTime::bestScore() const {
    return DataPlayer::getInstance().getBestTimeMode();
}

void GameControllerTime::storeBestScore(int score) {
    DataPlayer::getInstance().UpdateBestTimeMode(score);
}

}  // namespace quarzo
