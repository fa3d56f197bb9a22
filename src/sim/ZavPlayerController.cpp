/*
 * Each physics step turns the pointer into a world point and passes it to press, release and hold,
 * which share isPressed and currentBall: press picks a ball and freezes it, hold drags it, release
 * works out the force and calls shoot(). Nothing is handled unless a session exists and its status
 * is Status_Normal. shoot() also tells the ball and then the session about the throw.
 */
#include "sim/ZavPlayerController.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "sim/GameSession.h"
#include "sim/ZavBall.h"

namespace quarzo {

namespace {

constexpr float kRayLength = 1000.0f;
// Side margins of a held ball from the walls: at pick-up and while it follows the finger.
constexpr float kPickMargin = 0.29f;
constexpr float kHoldMargin = 0.3f;
// The held ball follows the finger only while the finger stays this close to its height.
constexpr float kHoldBand = 0.3f;
// The held ball closes this fraction of its gap to the finger per second of physics.
constexpr float kFollowRate = 8.0f;
const glm::vec3 kBackspin{-60.0f, 0.0f, 0.0f};

}  // namespace

void ZavPlayerController::start() {
    isPressed = false;
    leftEdge = engine::GameObject::find("wall_left");
    rightEdge = engine::GameObject::find("wall_right");
    bottomEdge = engine::GameObject::find("wall_front");
    topEdge = engine::GameObject::find("wall_top");
}

float ZavPlayerController::edgeX(const engine::Weak<engine::GameObject>& edge,
                                 float fallback) const {
    engine::GameObject* o = edge.get();
    return o ? o->transform().position().x : fallback;
}

glm::vec3 ZavPlayerController::pointerWorldPoint() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return glm::vec3(0.0f);
    const glm::vec2 pointer = engine().input().pointerPosition();
    return camera->screenToWorldPoint({pointer.x, pointer.y, depth});
}

void ZavPlayerController::fixedUpdate() {
    GameSession* game = GameSession::instance;
    if (!game || game->gameStatus != Status_Normal)
        return;
    const engine::Input& input = engine().input();
    const glm::vec3 p = pointerWorldPoint();
    // Press is handled before release, so a tap reported as down and up in one step still throws;
    // hold() then finds isPressed false and leaves the ball alone.
    if (input.pointerWentDown() && !isPressed)
        press(p);
    if (input.pointerWentUp())
        release(p);
    hold(p);
}

void ZavPlayerController::press(const glm::vec3& p) {
    engine::log("ZavPlayerController buttonDown");
    // Set even when the ray finds no ball, so a finger that slides onto one later does not pick it
    // up.
    isPressed = true;
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Ray ray = camera->screenPointToRay(engine().input().pointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(ray, hit, kRayLength, engine::layerMask(kBallLayer)))
        return;
    engine::GameObject& object = *hit.gameObject;
    ZavBall* ball = object.getComponent<ZavBall>();
    // isShooting lasts until the ball touches the floor, so a ball in flight cannot be caught.
    if (!object.compareTag(kBallTag) || !ball || ball->isShooting)
        return;
    currentBall = &object;
    if (auto* body = object.getComponent<engine::Rigidbody>())
        body->setKinematic(true);
    // With walls at -1 and 1 the ball is placed between -0.71 and 0.71.
    const float x =
        std::clamp(p.x, edgeX(leftEdge, -1.0f) + kPickMargin, edgeX(rightEdge, 1.0f) - kPickMargin);
    object.transform().setPosition({x, selectBallPosY, p.z});
}

void ZavPlayerController::release(const glm::vec3& p) {
    if (!isPressed)
        return;
    isPressed = false;
    engine::GameObject* ball = currentBall.get();
    if (!ball)
        return;
    const glm::vec3 d = p - ball->transform().position();
    // An upward and a downward gap count alike and are capped at 1: 0.5 gives 7.5 + 1.7 * 0.5 =
    // 8.35, and the range is 7.5 to 9.2.
    power = powerArg1 + powerArg2 * std::clamp(std::abs(d.y), 0.0f, 1.0f);
    force = {d.x, power, speedZ};
    shoot();
    currentBall = nullptr;
}

void ZavPlayerController::hold(const glm::vec3& p) {
    engine::GameObject* ball = currentBall.get();
    if (!isPressed || !ball)
        return;
    const float x =
        std::clamp(p.x, edgeX(leftEdge, -1.0f) + kHoldMargin, edgeX(rightEdge, 1.0f) - kHoldMargin);
    // Outside 1.95 to 2.55 the ball stays put, which lets a swipe open the gap that release()
    // measures.
    if (p.y > selectBallPosY - kHoldBand && p.y < selectBallPosY + kHoldBand) {
        engine::Transform& t = ball->transform();
        // A step of 0.02 s gives 0.16, so 16% of the remaining gap is closed.
        const float f = engine::time().deltaTime * kFollowRate;
        t.setPosition(glm::mix(t.position(), glm::vec3(x, selectBallPosY, p.z), f));
    }
}

void ZavPlayerController::shoot() {
    engine::GameObject* ball = currentBall.get();
    if (!ball)
        return;
    if (auto* body = ball->getComponent<engine::Rigidbody>()) {
        // Has to come before the forces, since a kinematic body does not respond to them.
        body->setKinematic(false);
        body->addTorque(kBackspin, engine::ForceMode::Force);
        body->addForce(force, engine::ForceMode::Impulse);
    }
    if (auto* zav = ball->getComponent<ZavBall>())
        zav->shoot();
    if (GameSession::instance)
        GameSession::instance->ShootOnce();
}

}  // namespace quarzo
