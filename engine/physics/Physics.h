#pragma once
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

// Layer masks: bit n selects layer n.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t layerMask(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

// Queries against the current engine's physics world.
class Physics {
  public:
    // The nearest collider on a layer in `layerMask` within `maxDistance` along the ray.
    // Triggers are skipped unless `hitTriggers`. False when nothing is hit or no world exists.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
};

}  // namespace engine
