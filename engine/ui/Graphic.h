#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class DrawList2D;
}

namespace engine::ui {

// What a graphic needs to draw itself during the UI pass.
struct DrawContext {
    DrawList2D* list = nullptr;  // null while only laying out
    glm::vec4 clip{0.0f};        // window-pixel clip (x, y, width, height); zero size: none
    float alpha = 1.0f;          // inherited from canvas groups
};

// Anything the UI draws: a colour and whether it catches the pointer. Raycasts hit the
// rectangle whatever the alpha, so a transparent graphic serves as a hit area or a blocker.
class Graphic : public Component {
  public:
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    void setAlpha(float a) { color_.a = a; }
    // A second colour multiplied in, owned by widget states (a pressed button's tint), so that
    // game code setting `color` and the widget's look do not overwrite each other.
    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 t) { tint_ = t; }
    bool raycastTarget = true;

    RectTransform& rectTransform() { return rectOf(gameObject()); }
    // Subclasses that override these call them: they enlist the graphic for drawing.
    void awake() override;
    void onDestroy() override;

    // Adds the graphic's triangles; `m` maps local units to window pixels.
    virtual void populate(DrawContext& context, const glm::mat4& m) = 0;
    // Whether a window-pixel point hits the graphic (its rectangle by default).
    virtual bool raycast(glm::vec2 point) { return rectTransform().containsScreenPoint(point); }

  protected:
    // The colour to draw with: own colour times the inherited alpha.
    glm::vec4 drawColor(const DrawContext& context) const {
        const glm::vec4 c = color_ * tint_;
        return {c.r, c.g, c.b, c.a * context.alpha};
    }

  private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    Weak<RectTransform> rect_;
};

// Transforms a local point with a UI world matrix.
inline glm::vec2 toScreen(const glm::mat4& m, glm::vec2 local) {
    return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f));
}

}  // namespace engine::ui
