#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

// One mesh to draw with its material and world matrix.
struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // of the object's origin, along the camera's forward axis
    bool receiveShadows = true;
};

struct ShadowCaster {
    glm::vec3 centre;
    float radius;
};

// What one frame draws, gathered on the CPU from the scene's renderers and light for one camera:
// the part of a frame that does not touch the GPU, and what a GL backend submits.
class RenderList {
  public:
    // The shaders take this many soft shadow casters (the nearest to the camera win).
    static constexpr int kMaxShadowCasters = 16;

    // Gathers the enabled renderers on active objects. Opaque and cutout items are ordered front
    // to back, transparent ones back to front (each within its material's renderOrder).
    void build(const Camera& camera);

    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    glm::vec4 backgroundBottom{0.0f}, backgroundTop{0.0f};

    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way light travels
    glm::vec3 lightColor{0.0f};                   // colour times intensity; zero: no light
    glm::vec3 ambientColor{1.0f};                 // without a light, everything is fully lit
    float shadowStrength = 0.0f;

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<ShadowCaster> shadowCasters;
    std::vector<LineVertex> lineVertices;  // world space, alpha blended
    std::vector<std::uint32_t> lineIndices;

    size_t triangleCount() const;
};

}  // namespace engine
