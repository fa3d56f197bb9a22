#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/RewardedVideoCaller.h"
#include "common/DateTime.h"
#include "data/DataLevelsTry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Task.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
class SphereCollider;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

class ZavGameConfig;

enum GameStatus {
    Status_Normal = 0,     // play: swipe input accepted, the time-limit timer runs
    Status_CountDown = 1,  // the count-down overlay is running
    Status_Pause = 2,      // the pause overlay is open
    Status_LevelUp = 3,    // stage passed (stage mode only)
    Status_End = 4,        // game over (revive offer open) or game ended (result shown)
};

// The figures a finished game was recorded with (later ball-ins still add to the score).
struct SessionResult {
    int score = 0;
    int shots = 0;
    int goals = 0;
    int clean = 0;
    int percent = 0;
};

enum MoveDirection {
    Move_Left = 0,   // the basket moves towards larger local x
    Move_Right = 1,  // the basket moves towards smaller local x
};

// The session core of a single-player game scene: lays out the ball rack, holds the session
// state that gates input and timers, moves the hoop when a mode asks, keeps the score and the
// shot counters, opens the count-down, revive and result overlays, writes the game's log row
// with its statistics, reports the level, decides the interstitial at the end of a game and
// pays the double reward. The mode's rules live in a mode add-on on the same object
// (GameControllerTime or GameControllerEndless), which reaches this through `instance`.
class GameController : public RewardedVideoCaller {
  public:
    static GameController* instance;

    static constexpr int clothSphereColliderPairNum = 6;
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
    engine::Weak<engine::Cloth> net;
    std::vector<engine::ClothSphereColliderPair> colPair;
    engine::Prefab ballTemplate;
    std::vector<engine::Weak<engine::GameObject>> balls;
    engine::Weak<engine::GameObject> basket;
    float basketSpeed = 0.4f;
    bool basketMove = false;
    MoveDirection direction = Move_Left;
    engine::Weak<engine::ui::Text> bestText;
    engine::Weak<engine::ui::Text> scoreText;
    int score = 0;
    int shootCount = 0;
    int fieldGoalCount = 0;
    int cleanShotsCount = 0;
    int failCount = 0;
    std::int64_t _tryId = 0;
    int levelCode = 0;
    DateTime beginTime;
    TimeSpan sessionLength;
    DataLevelsTry::Boosters boosters;
    int reviveNum = 0;
    int reviveAd = 0;
    int reviveGem = 0;
    int reviveCant = 0;
    int coinReward = 0;
    // Balls left at the end, written into the statistics by a mode that has a stock.
    std::optional<int> remain;
    engine::Weak<engine::GameObject> overLayer;
    engine::Weak<engine::GameObject> countDownLayer;
    engine::Weak<engine::GameObject> reviveLayer;
    GameStatus gameStatus = Status_Normal;

    GameController();
    std::string typeName() const override { return "GameController"; }
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void PauseGame();
    void ResumeGame();
    void CountDown();
    void StartGame();
    void RefreshScore();
    void StartMoveBasket(float speed);
    void StopMoveBasket();
    void ResetBasketPos();
    void resetBalls();
    static glm::quat GetRandomRotation();
    void addBallCollider2Net(engine::SphereCollider* collider);
    void BallIn(int s);
    void BallFail() { ++failCount; }
    // Counts one throw.
    void ShootOnce() { ++shootCount; }
    int GetScore() const { return score; }
    int GetShootTotal() const { return shootCount; }
    int GetFieldGoalCount() const { return fieldGoalCount; }
    int GetCleanShotsCount() const { return cleanShotsCount; }
    int GetGoalPercent() const;
    void GameOver();
    void Revive();
    // Ends the game once: a second call (a quit reached after the result) does nothing and
    // returns false, so the result is written and paid only once.
    bool GameEnd();
    bool hasGameEnded() const { return _gameEnded; }
    // What GameEnd recorded; empty before the game has ended.
    const std::optional<SessionResult>& result() const { return _result; }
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

  private:
    void grantReward() override;
    void moveBasket(float dt);
    engine::Task enableNetLater();

    bool _gameEnded = false;
    std::optional<SessionResult> _result;
    bool _doubleRewardPaid = false;
};

}  // namespace quarzo
