/*
 * Connects the endless rules to the HUD, the music and the player's saved best arcade score. The
 * rules call back through virtual hooks when the stock of balls changes or a best score is read or
 * stored. The session core is reached through its `instance` for the best-score text, and is
 * handed the remaining balls for the result.
 */
#include "game/GameControllerEndless.h"

#include "audio/ZavBmgController.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/ui/Text.h"
#include "game/CounterText.h"
#include "game/GameController.h"

namespace quarzo {

GameControllerEndless* GameControllerEndless::instance = nullptr;

GameControllerEndless::GameControllerEndless()
    : GameModeController(*this, "endless", "ControllerEndless", BookingEventType::SINGLE_ARCADE) {}

void GameControllerEndless::awake() {
    instance = this;
    EndlessRules::awake();
    onMessage("DoStartGame", [this] { DoStartGame(); });
}

void GameControllerEndless::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameControllerEndless::start() {
    gameConfig = ZavGameConfig::instance;
    // Relies on the session core having set its `instance` in awake(); without a core or a text,
    // the best score is simply not shown.
    if (GameController* game = GameController::instance)
        if (auto* best = game->bestText.get())
            best->setText(formatD3(DataPlayer::getInstance().getBestArcade()));
    EndlessRules::start();
    if (ZavGameConfig::IsBMGOn() && ZavBmgController::instance)
        ZavBmgController::instance->PlayInGame();
}

void GameControllerEndless::RefreshBallCount() {
    if (auto* text = ballCountText.get())
        text->setText(formatD3(numBallsLeft));
}

int GameControllerEndless::bestScore() const {
    return DataPlayer::getInstance().getBestArcade();
}

void GameControllerEndless::storeBestScore(int score) {
    DataPlayer::getInstance().UpdateBestArcade(score);
}

void GameControllerEndless::recordResult(GameController& game) {
    // Must run before GenStatistic(), which writes the remaining balls only when this value is
    // set.
    game.remain = numBallsLeft;
}

}  // namespace quarzo
