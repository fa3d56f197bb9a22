#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// Turns one-finger input into throws, in the physics step: press on a resting ball to pick it
// up, drag it about at a fixed height, swipe upward and let go; the ball gets an upward
// impulse that grows with the swipe, a sideways one equal to the finger's distance from the
// ball, a fixed forward one and backspin. Needs the session (GameSession) in the scene.
class ZavPlayerController : public engine::Component {
  public:
    // Layer and tag of the balls a press may pick.
    static constexpr int kBallLayer = 8;
    static constexpr const char* kBallTag = "Basketball";

    bool isPressed = false;
    engine::Weak<engine::GameObject> currentBall;
    // Distance in front of the camera at which pointer positions become world points.
    float depth = 2.664f;
    glm::vec3 force{0.0f};
    float power = 0;
    // Forward part of every throw.
    float speedZ = 3.005f;
    engine::Weak<engine::GameObject> leftEdge, rightEdge, bottomEdge, topEdge;
    float selectBallPosY = 2.25f;
    float powerArg1 = 7.5f;
    float powerArg2 = 1.7f;

    std::string typeName() const override { return "ZavPlayerController"; }
    void start() override;
    void fixedUpdate() override;

    // Throws the held ball with `force`; does nothing when no ball is held.
    void shoot();

  private:
    glm::vec3 pointerWorldPoint() const;
    void press(const glm::vec3& p);
    void release(const glm::vec3& p);
    void hold(const glm::vec3& p);
    float edgeX(const engine::Weak<engine::GameObject>& edge, float fallback) const;
};

}  // namespace quarzo
