#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

// Shrinks its object (never grows it) so that its rectangle fits inside the parent's, less a
// margin on every side: a dialog card made for a roomy screen still fits a narrow one. It owns
// the object's local scale.
class ScaleToFit : public Component {
  public:
    glm::vec2 margin{32.0f};
    float maxScale = 1.0f;

    void update() override { apply(); }
    void apply();
};

}  // namespace engine::ui
