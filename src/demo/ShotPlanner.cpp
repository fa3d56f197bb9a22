/*
 * Flight is simulated step by step rather than solved by formula, and the aim is found by trying
 * flights. The launch velocity feeds descendingCrossing, which aim calls repeatedly: first
 * bisecting the upward swipe until the depth fits, then using two flights at that swipe to scale
 * the sideways part. No state changes between calls.
 */
#include "demo/ShotPlanner.h"

#include <algorithm>
#include <cmath>

namespace quarzo {

namespace {
constexpr int kMaxSteps = 1000;  // 20 s of flight
// Forty halvings of the range 0 to 1 go below what a float can resolve, so the result has
// converged.
constexpr int kBisections = 40;
}  // namespace

glm::vec3 ShotPlanner::launchVelocity(const glm::vec2& swipe) const {
    const float power =
        model_.powerArg1 + model_.powerArg2 * std::clamp(std::abs(swipe.y), 0.0f, 1.0f);
    return glm::vec3(swipe.x, power, model_.speedZ) / model_.mass;
}

std::optional<glm::vec3> ShotPlanner::descendingCrossing(const glm::vec3& start,
                                                         const glm::vec2& swipe, float y,
                                                         float* seconds) const {
    glm::vec3 p = start;
    glm::vec3 v = launchVelocity(swipe);
    // Drag is given per second: with 0.05 and a 0.02 s step the ball keeps about 0.99897 of its
    // speed per step.
    const float keep = std::pow(1.0f - model_.drag, model_.step);
    for (int i = 1; i <= kMaxSteps; ++i) {
        const glm::vec3 before = p;
        v *= keep;
        v.y += model_.gravity * model_.step;
        p += v * model_.step;
        if (v.y < 0 && before.y >= y && p.y < y) {
            const float f = (before.y - y) / (before.y - p.y);
            if (seconds)
                *seconds = (static_cast<float>(i) - 1.0f + f) * model_.step;
            return before + (p - before) * f;
        }
    }
    return std::nullopt;
}

glm::vec2 ShotPlanner::aim(const glm::vec3& start, const glm::vec3& target) const {
    // A longer swipe flies higher and so further before it comes down to the target's height.
    auto depthAt = [&](float dy) {
        auto c = descendingCrossing(start, {0.0f, dy}, target.y);
        return c ? c->z : -1e9f;
    };
    float dy = 0.0f;
    // A crossing that never happens counts as far too short, which pushes the search upwards.
    // Targets outside the reachable depths get the nearest end, 0 or 1.
    if (depthAt(1.0f) <= target.z) {
        dy = 1.0f;
    } else if (depthAt(0.0f) < target.z) {
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i < kBisections; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (depthAt(mid) < target.z ? lo : hi) = mid;
        }
        dy = (lo + hi) * 0.5f;
    }
    // Sideways the flight is linear in the swipe: measure one unit and scale.
    const auto unit = descendingCrossing(start, {1.0f, dy}, target.y);
    const auto none = descendingCrossing(start, {0.0f, dy}, target.y);
    float dx = 0.0f;
    if (unit && none && std::abs(unit->x - none->x) > 1e-6f)
        dx = (target.x - none->x) / (unit->x - none->x);
    return {dx, dy};
}

}  // namespace quarzo
