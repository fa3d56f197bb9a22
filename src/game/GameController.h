#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ads/RewardedVideoCaller.h"
#include "common/DateTime.h"
#include "data/DataLevelsTry.h"
#include "engine/core/Object.h"
#include "sim/GameSession.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

class ZavGameConfig;

// The session core of a single-player game scene: the session's rules (GameSession: the rack,
// the state, the hoop, the score and counters) plus what a player sees and what is kept of the
// game: the count-down, revive and result overlays, the score on the HUD, the in-game music,
// the game's log row with its statistics, the level report, the interstitial at the end of a
// game and the double reward. The mode's rules live in a mode add-on on the same object
// (GameControllerTime or GameControllerEndless), which reaches this through `instance`.
class GameController : public GameSession, public RewardedVideoCaller {
  public:
    static GameController* instance;
    static constexpr const char* STAT_BOOSTERS = "boosters";
    static constexpr const char* STAT_REVIVE_NUM = "revive_num";
    static constexpr const char* STAT_REVIVE_AD = "revive_ad";
    static constexpr const char* STAT_REVIVE_GEM = "revive_gem";
    static constexpr const char* STAT_REVIVE_CANT = "revive_cant";
    static constexpr const char* STAT_INTER_AD = "inter_ad";
    static constexpr const char* STAT_SHOOT = "shoot";
    static constexpr const char* STAT_GOAL = "goal";
    static constexpr const char* STAT_REMAIN = "remain";
    // Interstitial result codes of the session: the game was too short, or there are no ads.
    static constexpr int INTER_SESSION_TOO_SHORT = 4;
    static constexpr int INTER_NO_AD_CONTROLLER = 8;

    ZavGameConfig* gameConfig = nullptr;
    engine::Weak<engine::GameObject> uiCanvas;
    engine::Weak<engine::GameObject> flashLight;
    engine::Weak<engine::ui::Text> bestText;
    engine::Weak<engine::ui::Text> scoreText;
    std::int64_t _tryId = 0;
    int levelCode = 0;
    DateTime beginTime;
    TimeSpan sessionLength;
    DataLevelsTry::Boosters boosters;
    int reviveAd = 0;
    int reviveGem = 0;
    int reviveCant = 0;
    int coinReward = 0;
    // Balls left at the end, written into the statistics by a mode that has a stock.
    std::optional<int> remain;
    engine::Weak<engine::GameObject> overLayer;
    engine::Weak<engine::GameObject> countDownLayer;
    engine::Weak<engine::GameObject> reviveLayer;

    GameController();
    std::string typeName() const override { return "GameController"; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RefreshScore();
    // Ends the game once: a second call (a quit reached after the result) does nothing and
    // returns false, so the result is written and paid only once.
    bool GameEnd();
    void TouchQuit();
    DataLevelsTry::Stats GenStatistic() const;
    int _TryShowInterstitial(bool onlyCheck, int minSessionLen);
    int CheckInterstitial(int minSessionLen) { return _TryShowInterstitial(true, minSessionLen); }
    int TryShowInterstitial(int minSessionLen) {
        return _TryShowInterstitial(false, minSessionLen);
    }
    void TryShowInterstitialAfter(float delay, int minSessionLen);
    // The result panel's double button: once per game. The video's name ("double_reward"), its
    // reward flag and its handlers are those of every rewarded-video caller.
    void WatchAdDoubleReward();
    bool canDoubleReward() const { return !_doubleRewardPaid; }

  protected:
    void onScoreChanged() override { RefreshScore(); }
    bool showCountDown() override;
    void onBasketMotion(bool moving) override;
    void showGameOver() override;
    void hideGameOver() override;
    float playTimeScale() const override;

  private:
    void grantReward() override;

    bool _doubleRewardPaid = false;
};

}  // namespace quarzo
