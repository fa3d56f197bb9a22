/*
 * Prepares power throws: resetBalls() lays out the balls, update() makes a ready one current, and
 * the button's start hands it to the figure and its collider to the net's cloth. While shootStart
 * is set, each update raises power and passes throwForce times power on to the figure. The static
 * pointer leads to the shooter whose start() ran last, until that one is destroyed.
 */
#include "sim/ZavShooter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "sim/CourtTuning.h"
#include "sim/Player.h"
#include "sim/PowerShotTuning.h"
#include "sim/ZavBall.h"

namespace quarzo {

ZavShooter* ZavShooter::shooter = nullptr;

void ZavShooter::start() {
    shooter = this;
    colPair.assign(static_cast<size_t>(clothSphereColliderPairNum),
                   engine::ClothSphereColliderPair());
    balls.clear();
    resetBalls();
}

void ZavShooter::onDestroy() {
    // An older shooter destroyed after a newer one has started must not clear the newer one's
    // pointer.
    if (shooter == this)
        shooter = nullptr;
}

Player* ZavShooter::figure() const {
    engine::GameObject* p = player.get();
    return p ? p->getComponentInChildren<Player>(true) : nullptr;
}

void ZavShooter::resetBalls() {
    for (const auto& ball : balls)
        engine::GameObject::destroy(ball.get());
    balls.clear();
    if (!ballTemplate)
        return;
    for (int i = 0; i < power::kBallCount; ++i) {
        engine::GameObject& ball = engine::instantiate(ballTemplate);
        ball.setLayer(court::kBallLayer);
        ball.transform().setPosition(
            {static_cast<float>(i) * power::kBallSpacing + power::kBallStartX, power::kBallStartY,
             power::kBallStartZ});
        ball.transform().setRotation(GetRandomRot());
        balls.emplace_back(&ball);
    }
}

glm::quat ZavShooter::GetRandomRot() {
    const float a = static_cast<float>(engine::Random::rangeInt(0, 360));
    const float b = static_cast<float>(engine::Random::rangeInt(0, 360));
    const float c = static_cast<float>(engine::Random::rangeInt(0, 360));
    return engine::quatFromEulerDegrees({a, b, c});
}

void ZavShooter::shootBtnClickStart() {
    engine::GameObject* ball = currentBall.get();
    Player* man = figure();
    if (!ball || !man || man->isShoot())
        return;
    shootStart = true;
    power = minPower;
    // A tap let go before the first tick would otherwise throw with the last shot's force.
    man->setForce(throwForce * power);
    addBallCollider2Net(ball->getComponent<engine::SphereCollider>());
    man->setCurrentBall(ball);
    man->shootStart();
}

void ZavShooter::shootBtnClickEnd() {
    if (currentBall)
        shootStart = false;
}

void ZavShooter::addBallCollider2Net(engine::SphereCollider* collider) {
    const size_t slots = std::min(colPair.size(), static_cast<size_t>(clothSphereColliderPairNum));
    for (size_t i = 0; i < slots; ++i) {
        // A slot is free when it has no collider or its ball is inactive. With all slots taken the
        // new ball is not added and the cloth is left as it was.
        engine::SphereCollider* first = colPair[i].first.get();
        if (first && first->gameObject().activeInHierarchy())
            continue;
        colPair[i] = engine::ClothSphereColliderPair(collider);
        if (engine::Cloth* cloth = net.get())
            cloth->setSphereColliders(colPair);
        return;
    }
}

void ZavShooter::update() {
    if (shootStart) {
        // With the default values a frame of 0.018 s is a twentieth of poseTime and adds 0.8 / 20
        // = 0.04, so 2.0 reaches 2.8 after twenty frames and goes on climbing.
        const float dt = engine::time().deltaTime;
        // The power rises from minPower to maxPower in poseTime and on at that rate, unbounded.
        if (dt > 0)
            power += (maxPower - minPower) / (poseTime / dt);
        if (Player* man = figure())
            man->setForce(throwForce * power);
    }
    if (!currentBall) {
        // The first ready ball in rack order is taken and made kinematic so that it stays where it
        // lies; no other is looked for until currentBall is empty again.
        for (const auto& weak : balls) {
            engine::GameObject* ball = weak.get();
            auto* rules = ball ? ball->getComponent<ZavBall>() : nullptr;
            if (!rules || !rules->isReady)
                continue;
            if (auto* body = ball->getComponent<engine::Rigidbody>())
                body->setKinematic(true);
            currentBall = ball;
            break;
        }
    }
}

}  // namespace quarzo
