#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace quarzo {

// The flight of a thrown ball as the physics steps it (gravity, then linear damping, then the
// move, each fixed step), without contacts: from `start` at `velocity`, one point per step
// until the ball has come down through `endHeight` or `maxSteps` have passed. `start` is the
// first point.
std::vector<glm::vec3> predictFlight(const glm::vec3& start, const glm::vec3& velocity,
                                     float endHeight, int maxSteps = 120, float step = 0.02f,
                                     float damping = 0.05f, float gravity = -9.81f);

}  // namespace quarzo
