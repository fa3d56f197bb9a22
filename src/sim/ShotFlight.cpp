#include "sim/ShotFlight.h"

#include <cmath>

namespace quarzo {

std::vector<glm::vec3> predictFlight(const glm::vec3& start, const glm::vec3& velocity,
                                     float endHeight, int maxSteps, float step, float damping,
                                     float gravity) {
    std::vector<glm::vec3> points{start};
    glm::vec3 p = start;
    glm::vec3 v = velocity;
    // Bullet's damping: the fraction `damping` of speed lost per second, applied per step.
    const float keep = std::pow(1.0f - damping, step);
    for (int i = 0; i < maxSteps; ++i) {
        v.y += gravity * step;
        v *= keep;
        p += v * step;
        points.push_back(p);
        if (v.y < 0 && p.y < endHeight)
            break;
    }
    return points;
}

}  // namespace quarzo
