#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Clips everything below its object to its rectangle (axis-aligned in the window), for drawing
// and for pointer hits: the viewport of a scroll view.
class RectMask : public Component {
  public:
    void awake() override;
    void onDestroy() override;
};

}  // namespace engine::ui
