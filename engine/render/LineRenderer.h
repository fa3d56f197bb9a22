#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
};

// A polyline drawn as a flat strip that always faces the camera. Colour and width blend from
// the start values to the end values along the line's length; round caps get
// `numCapVertices` extra vertices at each end. Drawn alpha-blended and unlit, after the
// opaque scene.
class LineRenderer : public Component {
  public:
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    int numCapVertices = 0;
    bool useWorldSpace = true;           // false: points are in the object's local space
    std::shared_ptr<Material> material;  // optional: its colour tints the line

    void setPositionCount(int count);
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPosition(int index, const glm::vec3& position);
    void setPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return positions_; }

    // Appends the strip, in world space, as seen from `eye`. Fewer than two points draw nothing.
    void buildGeometry(const glm::vec3& eye, std::vector<LineVertex>& vertices,
                       std::vector<std::uint32_t>& indices) const;

    static const std::vector<LineRenderer*>& all();
    void awake() override;
    void onDestroy() override;

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
