#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

// A perspective camera looking along its object's +z, with +x to the right and +y up on screen
// (left-handed view, as the game's scenes are laid out). Screen points are pixels with the
// origin at the bottom-left corner.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 100.0f;
    glm::vec4 backgroundColor{0.043f, 0.063f, 0.149f, 1.0f};
    // Alpha above 0: the background fades from backgroundColor at the bottom of the screen to
    // this colour at the top.
    glm::vec4 backgroundTopColor{0.0f};

    // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    void awake() override;
    void onDestroy() override;

    glm::vec2 pixelSize() const;  // the engine's screen size
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    Ray screenPointToRay(glm::vec2 screen) const;
    // The world point at `depth` units in front of the camera along its forward axis.
    glm::vec3 screenToWorldPoint(glm::vec3 screenAndDepth) const;
    // x, y in pixels; z the depth in front of the camera (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
};

}  // namespace engine
