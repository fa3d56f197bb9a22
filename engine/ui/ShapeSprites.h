#pragma once
#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

// Sprites painted in code: anti-aliased rounded rectangles with a vertical gradient and an
// optional outline, circles and soft shadows, ready for nine-slicing. They serve panels and
// buttons at any size without image files, and are cached by their look.
struct RoundedRectStyle {
    float radius = 24;       // corner radius in local units
    glm::vec4 top{1.0f};     // fill colour at the top edge
    glm::vec4 bottom{1.0f};  // fill colour at the bottom edge
    float outlineWidth = 0;  // in local units
    glm::vec4 outlineColor{1.0f};
    float height = 0;         // nominal height for the gradient; 0: just corners
    float pixelsPerUnit = 2;  // painted at twice the reference size
};

// A nine-slice sprite (use Image::Type::Sliced with borderScale = 1 / pixelsPerUnit).
Sprite roundedRectSprite(const RoundedRectStyle& style);
// A filled disc of the given diameter in local units, white unless told.
Sprite circleSprite(float diameter, glm::vec4 color = glm::vec4(1.0f), float pixelsPerUnit = 2);
// The soft shadow of a rounded rectangle: a nine-slice sprite whose border holds the blur.
// Draw it `blur` units larger than the panel on every side.
Sprite softShadowSprite(float radius, float blur, float pixelsPerUnit = 1);

}  // namespace engine::ui
