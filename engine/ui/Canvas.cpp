/*
 * Keeps a canvas's root rectangle matched to the window. awake() takes a serial, registers with
 * the UISystem and fits once; fitToScreen() must run again after a resize. Sizes and conversions
 * all go through scaleFactor(), so they agree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Canvas::awake() {
    static unsigned long long next = 1;
    serial_ = next++;
    rectOf(gameObject());
    UISystem::of(engine()).canvasAwake(*this);
    fitToScreen();
}

void Canvas::onDestroy() {
    // Null when the engine has no UISystem; then there is nothing to tell.
    if (UISystem* ui = engine().subsystem<UISystem>())
        ui->canvasDestroyed(*this);
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = glm::vec2(gameObject().engine().screenSize());
    // The tighter axis decides: 1080 x 1280 against 720 x 1280 gives min(1.5, 1) = 1, so the
    // canvas is 1080 units wide. A zero-sized window yields 1, since callers divide by this.
    const float s = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    return s > 0.0f ? s : 1.0f;
}

glm::vec2 Canvas::size() const {
    return glm::vec2(gameObject().engine().screenSize()) / scaleFactor();
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 pixels) const {
    const glm::vec2 screen = glm::vec2(gameObject().engine().screenSize());
    return (pixels - screen * 0.5f) / scaleFactor();
}

void Canvas::fitToScreen() {
    RectTransform& rect = rectOf(gameObject());
    const float s = scaleFactor();
    const glm::vec2 screen = glm::vec2(gameObject().engine().screenSize());
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setPivot({0.5f, 0.5f});
    // The size is in canvas units and the local scale below turns it back into pixels, while the
    // position is already in window pixels.
    rect.setSizeDelta(screen / s);
    rect.setAnchoredPosition(screen * 0.5f);
    transform().setLocalScale({s, s, 1.0f});
}

Canvas& createCanvas(const char* name, int sortingOrder) {
    GameObject& object = createUIObject(name);
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

}  // namespace engine::ui
