#pragma once
#include <glm/vec3.hpp>

#include <cstdint>

// Deterministic 3D noise for the ball patterns: painted on the sphere's surface in 3D, so the
// patterns have no seam or pole pinch in the equirectangular textures.
namespace spritegen::noise {

float hash(std::uint32_t seed, glm::ivec3 cell);
glm::vec3 hash3(std::uint32_t seed, glm::ivec3 cell);
// Smooth gradient noise in about -1..1.
float gradient(glm::vec3 p, std::uint32_t seed = 0);
// Fractal sum of gradient noise octaves, about -1..1.
float fbm(glm::vec3 p, int octaves, std::uint32_t seed = 0);

struct Cells {
    float f1 = 0;         // distance to the nearest feature point
    float f2 = 0;         // distance to the second nearest
    float id = 0;         // random 0..1 of the nearest cell
    glm::vec3 nearest{};  // the nearest feature point
};
// Worley cells: one jittered feature point per unit cell; `jitter` 0..1.
Cells cells(glm::vec3 p, float jitter = 1.f, std::uint32_t seed = 0);

}  // namespace spritegen::noise
