#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite (or a plain colour when there is none) drawn into the rectangle: stretched, sliced
// into nine parts by the sprite's border (rounded panels and buttons keep their corners at any
// size), or filled up to a fraction (progress bars and radial timers).
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    // Shown instead of `sprite` while it has a texture (screens set it from loaded resources).
    Sprite overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0 to 1
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left (where the sweep starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Nine-slice borders are in sprite pixels; this turns them into local units (0.5 for a
    // sprite painted at twice the reference size).
    float borderScale = 1.0f;

    const Sprite& activeSprite() const { return overrideSprite.texture ? overrideSprite : sprite; }
    void setFillAmount(float amount);

    void populate(DrawContext& context, const glm::mat4& m) override;

  private:
    void drawSimple(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s);
    void drawSliced(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s);
    void drawFilled(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s);
    void quad(DrawContext& context, const glm::mat4& m, const glm::vec2 pos[4],
              const glm::vec2 uv[4], const Sprite& s);
};

}  // namespace engine::ui
