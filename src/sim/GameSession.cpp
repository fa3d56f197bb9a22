/*
 * Runs one game from the rack and count-down through play to its recorded end. Modes and events
 * change the public counters and gameStatus, while fixedUpdate moves the hoop as long as
 * basketMove is set. GameOver leaves room for Revive; EndSession is final, because it sets the
 * flag that StartGame checks.
 */
#include "sim/GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "sim/CourtTuning.h"

namespace quarzo {

GameSession* GameSession::instance = nullptr;

void GameSession::awake() {
    instance = this;
}

void GameSession::onDestroy() {
    // A newer session may have taken the place already; only the current one clears it.
    if (instance == this)
        instance = nullptr;
}

void GameSession::start() {
    // The empty pairs must exist before resetBalls, since addBallCollider2Net fills slots and
    // never adds one.
    colPair.assign(clothSphereColliderPairNum, engine::ClothSphereColliderPair{});
    balls.clear();
    resetBalls();
    onScoreChanged();
    CountDown();
}

void GameSession::PauseGame() {
    engine().time().timeScale = 0.0f;
}

void GameSession::ResumeGame() {
    // Play may run at a scale other than 1, so the hook supplies it.
    engine().time().timeScale = playTimeScale();
}

void GameSession::CountDown() {
    gameStatus = Status_CountDown;
    if (showCountDown())
        return;
    // A scene without the count-down overlay (the free-throw court) has nothing to wait for.
    StartGame();
}

void GameSession::StartGame() {
    // A game that has ended stays ended: a count-down (or any late callback) that finishes
    // after a quit must not put it back into play under its result.
    if (_gameEnded) {
        engine::log("GameController.StartGame: the game has ended, play does not start");
        return;
    }
    engine::log("GameController.StartGame");
    // Set before the message, so that its handlers already find the game in play.
    gameStatus = Status_Normal;
    gameObject().sendMessage("DoStartGame");
}

void GameSession::StartMoveBasket(float speed) {
    // A hoop already moving keeps its speed; the new one is ignored.
    if (basketMove)
        return;
    basketSpeed = speed;
    basketMove = true;
    onBasketMotion(true);
}

void GameSession::StopMoveBasket() {
    basketMove = false;
    onBasketMotion(false);
}

void GameSession::fixedUpdate() {
    if (basketMove)
        moveBasket(engine().time().fixedDeltaTime);
}

// Moves the hoop one fixed step and turns it at the edges. The edge is tested before the step, so
// x can pass 0.8 by less than one step: at speed 0.4 and dt 0.02 a step is 0.008.
void GameSession::moveBasket(float dt) {
    engine::GameObject* b = basket.get();
    if (!b)
        return;
    glm::vec3 p = b->transform().localPosition();
    if (direction == Move_Left) {
        if (p.x >= court::kBasketTurnX) {
            direction = Move_Right;  // and moves back in this same step
        } else {
            p.x += basketSpeed * dt;
            b->transform().setLocalPosition(p);
            return;
        }
    }
    // The turn at this edge uses up the whole step; the hoop moves again in the next one.
    if (p.x <= -court::kBasketTurnX) {
        direction = Move_Left;
        return;
    }
    p.x -= basketSpeed * dt;
    b->transform().setLocalPosition(p);
}

void GameSession::ResetBasketPos() {
    // The cloth is off while the hoop jumps to the middle, so the jump does not drag it along.
    if (auto* cloth = net.get())
        cloth->setEnabled(false);
    if (engine::GameObject* b = basket.get()) {
        glm::vec3 p = b->transform().localPosition();
        p.x = 0;
        b->transform().setLocalPosition(p);
    }
    startTask(enableNetLater());
}

engine::Task GameSession::enableNetLater() {
    co_await engine::waitSeconds(0.1);
    // The net is looked up again after the wait, as it may have gone in the meantime.
    if (auto* cloth = net.get())
        cloth->setEnabled(true);
}

glm::quat GameSession::GetRandomRotation() {
    auto angle = [] { return static_cast<float>(engine::Random::rangeInt(0, 360)); };
    const float a = angle(), b = angle(), c = angle();
    return engine::quatFromEulerDegrees({a, b, c});
}

void GameSession::resetBalls() {
    for (auto& ball : balls)
        engine::GameObject::destroy(ball.get());
    balls.clear();
    // Without a template the old balls are still removed and the rack stays empty.
    if (!ballTemplate)
        return;
    for (const glm::vec3& position : court::kRackPositions) {
        engine::GameObject& ball = engine::instantiate(ballTemplate);
        ball.transform().setPosition(position);
        ball.setLayer(court::kBallLayer);
        ball.transform().setRotation(GetRandomRotation());
        balls.emplace_back(&ball);
        addBallCollider2Net(ball.getComponent<engine::SphereCollider>());
    }
}

void GameSession::addBallCollider2Net(engine::SphereCollider* collider) {
    for (auto& pair : colPair) {
        engine::SphereCollider* first = pair.first.get();
        // A slot is free when its collider is gone or its object inactive. With all six taken, the
        // new collider is not registered with the net.
        if (!first || !first->gameObject().activeInHierarchy()) {
            pair.first = collider;
            if (auto* cloth = net.get())
                cloth->setSphereColliders(colPair);
            return;
        }
    }
}

void GameSession::BallIn(int s) {
    // A ball-in worth 3 is the one counted as clean.
    if (s == 3)
        ++cleanShotsCount;
    score += s;
    ++fieldGoalCount;
    onScoreChanged();
}

int GameSession::GetGoalPercent() const {
    if (shootCount <= 0)
        return 0;
    // Whole percent, rounded down: 2 goals from 3 shots give 66.
    return fieldGoalCount * 100 / shootCount;
}

void GameSession::GameOver() {
    showGameOver();
    gameStatus = Status_End;
}

// Restores only the session's state; the stock of balls comes back through EndlessRules::Revived.
void GameSession::Revive() {
    ++reviveNum;
    hideGameOver();
    gameStatus = Status_Normal;
}

void GameSession::EndPlay() {
    GameOver();
    // Without this the next fixedUpdate would carry the hoop away from the middle again.
    StopMoveBasket();
    ResetBasketPos();
}

bool GameSession::EndSession() {
    if (_gameEnded) {
        engine::log("GameController.GameEnd: the game has already ended");
        return false;
    }
    _gameEnded = true;
    // A copy of the figures at this moment, so later ball-ins change score but not the result.
    _result = SessionResult{score, shootCount, fieldGoalCount, cleanShotsCount, GetGoalPercent()};
    engine::log("Game End!!!");
    gameStatus = Status_End;
    return true;
}

}  // namespace quarzo
