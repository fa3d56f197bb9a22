#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

// The root of a screen-space UI tree. Its rectangle covers the window; its units are those of
// the reference resolution (720 x 1280 portrait), scaled uniformly so that the whole reference
// area is always visible: on a window of another aspect the canvas grows along the longer axis
// and stretched panels follow it. World positions of UI objects are window pixels, origin at the
// bottom-left. Canvases with a higher sorting order draw over and receive pointer events first.
class Canvas : public Component {
  public:
    static constexpr glm::vec2 kReferenceResolution{720.0f, 1280.0f};

    int sortingOrder = 0;
    glm::vec2 referenceResolution = kReferenceResolution;

    void awake() override;
    void onDestroy() override;

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in its own units.
    glm::vec2 size() const;
    // Window pixels to canvas units (origin at the canvas centre) and back.
    glm::vec2 screenToCanvas(glm::vec2 pixels) const;

    // UI pass: fits the root rectangle to the window.
    void fitToScreen();
    // Creation order, so canvases of equal sorting order keep a stable order.
    unsigned long long serial() const { return serial_; }

  private:
    unsigned long long serial_ = 0;
};

// A root object with a Canvas (and its RectTransform), sized to the window.
Canvas& createCanvas(const char* name, int sortingOrder = 0);

}  // namespace engine::ui
