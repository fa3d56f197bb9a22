/*
 * Carries a ball from the figure's hand into flight. setCurrentBall attaches it, shootStart queues
 * the clips, and their events drive the rest: shootEndEvent throws the ball and frees the
 * shooter's state, then animOver ends the shot. isShootting therefore stays true after the ball
 * has left, until the clips are over.
 */
#include "sim/Player.h"

#include <cmath>

#include "engine/core/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "sim/PowerShotTuning.h"
#include "sim/ZavBall.h"
#include "sim/ZavShooter.h"

namespace quarzo {

glm::quat Player::lookRotation(const glm::vec3& direction) {
    const float horizontal = std::hypot(direction.x, direction.z);
    const float yaw = std::atan2(direction.x, direction.z);
    // A turn about +x by a positive angle tips +z downwards.
    const float pitch = -std::atan2(direction.y, horizontal);
    // The pitch acts first, then the yaw. Direction (0,1,1) gives yaw 0 and pitch -45 degrees,
    // which tips +z upwards.
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

glm::vec3 Player::aimedForce(const glm::vec3& force, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float yaw = std::atan2(d.x, d.z);
    // Only the heading changes, so the height of the target has no effect on the throw. Force
    // (0,2,1) with d (1,0,1) turns by 45 degrees into about (0.71,2,0.71).
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * force;
}

void Player::awake() {
    // An animation assigned beforehand is kept.
    if (!anim)
        anim = getComponent<engine::Animation>();
    onMessage("shootEndEvent", [this] { shootEndEvent(); });
    onMessage("animOver", [this] { animOver(); });
}

void Player::start() {
    if (anim)
        anim->setSpeed(1.0f);
    UpdateManRotation();
}

void Player::UpdateManRotation() {
    engine::GameObject* parent = gameObject().parent();
    engine::GameObject* hoop = hoopPoint.get();
    // The parent is what turns, so without one, or without a hoop point, the figure keeps its
    // heading.
    if (!parent || !hoop)
        return;
    engine::Transform& man = parent->transform();
    const glm::quat look = lookRotation(hoop->transform().position() - man.position());
    const glm::quat current = man.rotation();
    // Only the heading of the look: the parent keeps its own tilt.
    man.setRotation(glm::quat(look.w, current.x, look.y, current.z));
}

void Player::setCurrentBall(engine::GameObject* ball) {
    // Stored even when null, which empties the hand's record; without a hand the ball is
    // remembered but not moved.
    currentBall = ball;
    engine::GameObject* hand = ballPoint.get();
    if (!ball || !hand)
        return;
    ball->transform().setPosition(hand->transform().position());
    ball->transform().setRotation(transform().rotation());
    ball->setParent(hand, true);
}

void Player::shootStart() {
    isShootting = true;
    if (!anim)
        return;
    anim->playQueued("aim");
    anim->playQueued("fire");
}

void Player::shootEndEvent() {
    engine::GameObject* ball = currentBall.get();
    engine::GameObject* hand = ballPoint.get();
    engine::GameObject* hoop = hoopPoint.get();
    if (ball && hand && hoop) {
        // Worked out before OnRelease, so a listener that changes shootForce does not affect this
        // throw.
        const glm::vec3 force =
            aimedForce(shootForce, hand->transform().position(), hoop->transform().position());
        OnRelease.raise(*ball);
        auto* rules = ball->getComponent<ZavBall>();
        auto* body = ball->getComponent<engine::Rigidbody>();
        if (rules) {
            rules->isReady = false;
            // A fresh shot: the flags of the ball's last shot are cleared and the fail rules
            // armed, or a ball that scored (or failed) once could never score again.
            rules->SetThrown();
        }
        if (body) {
            // A kinematic body does not respond to forces, so this must come before the torque and
            // the impulse.
            body->setKinematic(false);
            body->addTorque(power::kReleaseTorque, engine::ForceMode::Force);
            // An impulse divided by the mass gives the speed: kThrowForce is 2.53 long, so power
            // 2.8 gives 7.08, and over mass 0.9 about 7.9 units/s.
            body->addForce(force, engine::ForceMode::Impulse);
        }
        ball->setParent(nullptr, true);
    }
    // Cleared even when nothing could be thrown, so the shooter is not left waiting on this shot.
    currentBall = nullptr;
    if (ZavShooter* shooter = ZavShooter::shooter) {
        shooter->currentBall = nullptr;
        shooter->shootStart = false;
    }
}

void Player::animOver() {
    engine::log("shoot over");
    isShootting = false;
}

}  // namespace quarzo
