#pragma once
#include <string>

#include "ads/RewardedVideoCaller.h"
#include "data/DataBookingItem.h"

namespace engine {
class Component;
}

namespace quarzo {

class GameController;
class ZavGameConfig;

// What the single-player mode add-ons share beside their rules: they offer a revive for a
// rewarded video (as often as the player likes), and end the game by paying score x 1.123
// coins and keeping the best score. A mode supplies its best score, the ledger event of its
// coins and what a revive gives. A mix-in of the mode's component, like the video caller.
class GameModeController : public RewardedVideoCaller {
  public:
    ZavGameConfig* gameConfig = nullptr;

    void BallIn(int s);
    void DoStartGame() {}
    void GameOver();
    // Ends the game once: sets the coin reward, ends the session, keeps the best, pays.
    void GameEnd();
    int CalCoinReward();
    void TouchQuitEarly();
    void PressReviveButton();
    void PressGiveupButton();
    void DoRevive();

  protected:
    GameModeController(engine::Component& owner, std::string adKey, std::string logName,
                       BookingEventType coinEvent);

    virtual int bestScore() const = 0;
    virtual void storeBestScore(int score) = 0;
    // Figures the mode adds to the session before it ends (the endless ball stock).
    virtual void recordResult(GameController& /*game*/) {}
    // The mode's part of a revive: the time or the balls it gives back.
    virtual void onRevived() = 0;

  private:
    void grantReward() override { DoRevive(); }

    BookingEventType coinEvent_;
};

}  // namespace quarzo
