#pragma once
#include <glm/glm.hpp>

#include <optional>

namespace quarzo {

// Predicts a thrown ball's free flight the way the physics steps it (damping, then gravity,
// then the move, once per step) and finds the swipe that carries it through a point. A swipe
// is the finger's offset from the held ball on the depth plane at release, in world units.
class ShotPlanner {
  public:
    struct Model {
        float mass = 0.9f;
        float drag = 0.05f;  // fraction of speed lost per second
        float gravity = -9.81f;
        float step = 0.02f;
        float powerArg1 = 7.5f;  // the swipe input's impulse rule
        float powerArg2 = 1.7f;
        float speedZ = 3.005f;
    };

    explicit ShotPlanner(const Model& model) : model_(model) {}
    const Model& model() const { return model_; }

    // Velocity right after the throw's impulse.
    glm::vec3 launchVelocity(const glm::vec2& swipe) const;
    // Where the ball, thrown from `start`, passes height `y` on its way down, and after how
    // long; nothing when it never gets that high.
    std::optional<glm::vec3> descendingCrossing(const glm::vec3& start, const glm::vec2& swipe,
                                                float y, float* seconds = nullptr) const;
    // The upward swipe that drops the ball through `target` from above, the vertical part
    // clamped to what a swipe can give.
    glm::vec2 aim(const glm::vec3& start, const glm::vec3& target) const;

  private:
    Model model_;
};

}  // namespace quarzo
