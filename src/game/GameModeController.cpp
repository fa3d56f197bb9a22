/*
 * Carries a single-player mode from its buttons to the session core and the player's saved data.
 * Quitting early and giving up both lead to GameEnd, which settles coins and best score, while a
 * granted video reward comes back through DoRevive. The session is reached through
 * GameController::instance, and the mode's own part is filled in by virtual hooks.
 */
#include "game/GameModeController.h"

#include <utility>

#include "audio/UISounds.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "game/CoinReward.h"
#include "game/GameController.h"

namespace quarzo {

GameModeController::GameModeController(engine::Component& owner, std::string adKey,
                                       std::string logName, BookingEventType coinEvent)
    : RewardedVideoCaller(owner, std::move(adKey), std::move(logName)), coinEvent_(coinEvent) {}

void GameModeController::BallIn(int s) {
    if (GameController::instance)
        GameController::instance->BallIn(s);
}

void GameModeController::GameOver() {
    GameController::instance->EndPlay();
}

int GameModeController::CalCoinReward() {
    GameController::instance->coinReward = coinRewardForScore(GameController::instance->score);
    return GameController::instance->coinReward;
}

void GameModeController::GameEnd() {
    GameController* game = GameController::instance;
    // A session that has already ended stops here, so a second call cannot pay the coins again.
    if (!game || game->hasGameEnded())
        return;
    game->coinReward = CalCoinReward();
    recordResult(*game);
    game->GameEnd();
    // After the session core: the result overlay compares the score with the earlier best.
    if (game->score >= bestScore())
        storeBestScore(game->score);
    // Paid for every finished game, not only for a new best.
    DataPlayer::getInstance().AddCoin(game->coinReward, coinEvent_, "");
}

void GameModeController::TouchQuitEarly() {
    sounds::button();
    GameEnd();
}

void GameModeController::PressReviveButton() {
    sounds::button();
    GameController* game = GameController::instance;
    // Showing the video does not revive yet: the revive happens in DoRevive, once the reward is
    // granted. Failed presses count up in reviveCant until a video shows and resets it to 0.
    if (!showRewardedVideo()) {
        ++game->reviveCant;  // the revive overlay shows its no-video tip
        return;
    }
    game->reviveCant = 0;
}

void GameModeController::PressGiveupButton() {
    sounds::button();
    if (GameController* game = GameController::instance)
        if (engine::GameObject* layer = game->reviveLayer.get())
            layer->setActive(false);
    GameEnd();
}

void GameModeController::DoRevive() {
    GameController* game = GameController::instance;
    // A reward that arrives after the game has ended revives nothing.
    if (!game || game->hasGameEnded())
        return;
    game->Revive();
    ++game->reviveAd;  // every revive of a mode is paid by a rewarded video
    onRevived();
}

}  // namespace quarzo
