#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The 3D half of the ball store: the camera with the machine's night backdrop, the court's
// light, the preview ball and a soft glow behind it. Returns the ball.
engine::GameObject& buildStorePreview(engine::ui::RectTransform& anchor);

// Keeps the preview ball inside a UI rectangle of the store's screen (its centre and height),
// whatever the window's shape: the UI is laid out in canvas units, the camera in a fixed
// field of view, and the two only meet in window pixels.
class PreviewBallPlacement : public engine::Component {
  public:
    engine::Weak<engine::ui::RectTransform> anchor;
    engine::Weak<engine::GameObject> glow;
    float depth = 3.0f;  // distance from the camera

    std::string typeName() const override { return "PreviewBallPlacement"; }
    void lateUpdate() override;
    // Places the ball now.
    void place();
};

// The line under the preview: what the selected skin is to the player ("IN USE", "OWNED" or
// "LOCKED"), in the colour of its cell's mark.
class PreviewCaption : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> text;

    std::string typeName() const override { return "PreviewCaption"; }
    void lateUpdate() override;
};

}  // namespace quarzo
