/*
 * Makes the court's basketballs. courtBallBody returns a recipe that builds one ball from the
 * tuning constants, and placeRack runs a given recipe once for each rack position. The two are
 * independent, so placeRack also works with another ball prefab.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "sim/CourtColliders.h"
#include "sim/CourtTuning.h"
#include "sim/ZavBall.h"
#include "sim/ZavPlayerController.h"

namespace quarzo {

using namespace court;

engine::Prefab courtBallBody() {
    // The lambda captures nothing and creates no object until it is called; each call makes a
    // separate ball under the given parent.
    return [](engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& ball = engine::GameObject::create("Basketball", parent);
        ball.setTag(ZavPlayerController::kBallTag);
        ball.setLayer(kBallLayer);
        auto& body = ball.addComponent<engine::Rigidbody>();
        body.setMass(kBallMass);
        body.setDrag(kBallDrag);
        body.setAngularDrag(kBallAngularDrag);
        body.setMaxAngularVelocity(kBallMaxAngularVelocity);
        body.setSleepThresholds(kBallSleepLinear, kBallSleepAngular);
        auto& sphere = ball.addComponent<engine::SphereCollider>();
        sphere.radius = kBallRadius;
        sphere.material = {kBallFriction, kBallRestitution, kBallRollingFriction};
        // Added last, when the body and the collider are already on the object.
        ball.addComponent<ZavBall>();
        return ball;
    };
}

// The result follows the order of kRackPositions, so entry i is the ball at position i. The vector
// does not own the balls: an entry dangles once its ball is destroyed.
std::vector<engine::GameObject*> placeRack(const engine::Prefab& prefab) {
    std::vector<engine::GameObject*> balls;
    for (const glm::vec3& position : kRackPositions) {
        engine::GameObject& ball = engine::instantiate(prefab);
        ball.transform().setPosition(position);
        // Each axis gets its own whole-degree angle, which takes three random draws per ball.
        ball.transform().setRotation(engine::quatFromEulerDegrees(
            glm::vec3(static_cast<float>(engine::Random::rangeInt(0, 360)),
                      static_cast<float>(engine::Random::rangeInt(0, 360)),
                      static_cast<float>(engine::Random::rangeInt(0, 360)))));
        balls.push_back(&ball);
    }
    return balls;
}

}  // namespace quarzo
