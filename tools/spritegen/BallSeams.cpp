#include <glm/geometric.hpp>

#include <cmath>

#include "BallSkin.h"

namespace spritegen {

namespace {

// Curved seam: angle from the +-x axis = base + swing * cos(2 * azimuth), so the loop reaches
// towards the poles and pulls in towards the x = 0 circle, as on a real ball.
constexpr float kCurvedBase = 0.90f;   // ~52 degrees
constexpr float kCurvedSwing = 0.21f;  // ~12 degrees

}  // namespace

Seams seamsAt(glm::vec3 p) {
    Seams s;
    s.meridianX = std::asin(std::min(1.f, std::abs(p.x)));
    s.meridianZ = std::asin(std::min(1.f, std::abs(p.z)));
    float theta = std::acos(std::min(1.f, std::abs(p.x)));
    float phi = std::atan2(p.z, p.y);
    float target = kCurvedBase + kCurvedSwing * std::cos(2.f * phi);
    float slope = -2.f * kCurvedSwing * std::sin(2.f * phi);
    float sinTheta = std::max(0.05f, std::sin(theta));
    // Divide by the gradient length so the seam keeps one width all along the loop.
    s.curved = std::abs(theta - target) / std::sqrt(1.f + (slope / sinTheta) * (slope / sinTheta));
    s.nearest = std::min({s.meridianX, s.meridianZ, s.curved});
    s.panel = (p.x > 0 ? 4 : 0) | (p.z > 0 ? 2 : 0) | (theta < target ? 1 : 0);
    return s;
}

float band(float distance, float halfWidth, float aa) {
    return 1.f - smoothstep(halfWidth - aa, halfWidth + aa, distance);
}

Color seamed(Color base, Color seam, const Seams& s, float halfWidth, float aa) {
    float shoulder = band(s.nearest, halfWidth * 2.6f, aa * 2.f);
    Color c = mix(base, scaleRgb(base, 0.78f), shoulder * 0.6f);
    return mix(c, seam, band(s.nearest, halfWidth, aa));
}

}  // namespace spritegen
