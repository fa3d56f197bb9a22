#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The scene's directional light: it shines along its object's forward axis (+z), with an
// ambient term that lights every surface from all sides. One light is used: the first enabled.
class Light : public Component {
  public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambientColor{0.25f, 0.27f, 0.35f};
    // How dark the soft ball shadows get: 0 none, 1 only ambient left in the shadow's core.
    float shadowStrength = 0.75f;

    // The first enabled light; null when there is none.
    static Light* main();
    // The direction light travels, in world space.
    glm::vec3 direction() const;

    void awake() override;
    void onDestroy() override;
};

}  // namespace engine
