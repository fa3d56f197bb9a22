#pragma once
#include "Canvas.h"
#include "Sdf.h"

// Pieces shared by the avatar portraits: a round badge, outlined soft-shaded shapes and a
// friendly face (glossy eyes, blush, smile). Portraits are 256 px, centred at (128, 128).
namespace spritegen::avatar {

constexpr float kSize = 256.f;
const glm::vec2 kCentre(128.f, 128.f);
const Color kInk = hex(0x2A1F2E);

Canvas badge(Color backdrop);
// A shape with a darker rim and a light-from-above gradient.
void blob(Canvas& c, const Shape& shape, Color color, float rim = 3.f);
void flat(Canvas& c, const Shape& shape, Color color, float opacity = 1.f);
void eyes(Canvas& c, glm::vec2 centre, float spacing, float scale = 1.f);
void smile(Canvas& c, glm::vec2 centre, float width, float thick = 3.5f);
void catMouth(Canvas& c, glm::vec2 centre, float scale = 1.f);
void cheeks(Canvas& c, glm::vec2 centre, float spacing, float scale = 1.f);
// Shoulders at the bottom of the badge in the character's colour.
void bust(Canvas& c, Color color);
// Clips the portrait to the badge and adds its rim.
Canvas finish(const Canvas& c);

}  // namespace spritegen::avatar
