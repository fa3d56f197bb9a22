#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Task.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "sim/CourtTuning.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace quarzo {

enum GameStatus {
    Status_Normal = 0,     // play: swipe input accepted, the time-limit timer runs
    Status_CountDown = 1,  // the count-down overlay is running
    Status_Pause = 2,      // the pause overlay is open
    Status_LevelUp = 3,    // stage passed (stage mode only)
    Status_End = 4,        // game over (revive offer open) or game ended (result shown)
};

enum MoveDirection {
    Move_Left = 0,   // the basket moves towards larger local x
    Move_Right = 1,  // the basket moves towards smaller local x
};

// The figures a finished game was recorded with (later ball-ins still add to the score).
struct SessionResult {
    int score = 0;
    int shots = 0;
    int goals = 0;
    int clean = 0;
    int percent = 0;
};

// What decides a single-player game's outcome: the ball rack, the session state that gates
// input and timers, the hoop's motion, the score and the shot counters, the game over, the
// revive and the end. Nothing here is seen or heard: the session core of a game scene
// (GameController) derives from this and shows the overlays, the HUD and the result from the
// protected hooks below, records the game and pays for it. A session on its own plays the
// same game headless (tests, the bot, a re-simulation).
//
// A derived class rather than a listener object: the overlays and the modes call one object
// for the session's operations, and the hooks run at the exact points of each operation where
// a screen must change (the revive offer opens before the state turns to the end).
class GameSession : public engine::Component {
  public:
    static GameSession* instance;

    static constexpr int clothSphereColliderPairNum = 6;

    engine::Weak<engine::Cloth> net;
    std::vector<engine::ClothSphereColliderPair> colPair;
    engine::Prefab ballTemplate;
    std::vector<engine::Weak<engine::GameObject>> balls;
    engine::Weak<engine::GameObject> basket;
    float basketSpeed = court::kBasketSpeed;
    bool basketMove = false;
    MoveDirection direction = Move_Left;
    int score = 0;
    int shootCount = 0;
    int fieldGoalCount = 0;
    int cleanShotsCount = 0;
    int failCount = 0;
    int reviveNum = 0;
    GameStatus gameStatus = Status_Normal;

    std::string typeName() const override { return "GameSession"; }
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void PauseGame();
    void ResumeGame();
    void CountDown();
    // Starts play; does nothing once the game has ended.
    void StartGame();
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
    // Time or balls ran out: the revive offer, then the state turns to the end.
    void GameOver();
    void Revive();
    // What a mode does when its time or balls run out: the game over, the hoop stopped and
    // brought back to the middle.
    void EndPlay();
    bool hasGameEnded() const { return _gameEnded; }
    // What the end of the game recorded; empty before the game has ended.
    const std::optional<SessionResult>& result() const { return _result; }

  protected:
    // Ends the game once: records the result and turns the state to the end. A second call
    // (a quit reached after the result) does nothing and returns false.
    bool EndSession();

    // What the player sees of the session. A session without screens shows nothing.
    virtual void onScoreChanged() {}
    // Opens the count-down overlay, which calls StartGame at its end; false when there is
    // none and play starts at once.
    virtual bool showCountDown() { return false; }
    virtual void onBasketMotion(bool /*moving*/) {}
    virtual void showGameOver() {}
    virtual void hideGameOver() {}
    // The time scale of play, restored by ResumeGame.
    virtual float playTimeScale() const { return 1.0f; }

  private:
    void moveBasket(float dt);
    engine::Task enableNetLater();

    bool _gameEnded = false;
    std::optional<SessionResult> _result;
};

}  // namespace quarzo
