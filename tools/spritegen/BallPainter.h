#pragma once
#include "BallSkin.h"
#include "Canvas.h"

namespace spritegen {

// Equirectangular texture of a skin for a UV sphere: u = 0..1 is longitude -180..180 degrees
// (u = 0.25 faces +z, u = 0.5 faces +x), v = 0 is the north pole (+y), rows go south.
Canvas paintBallTexture(const BallSkin& skin, int width, int height);

// A lit ball seen from the front, composited into `target`; `turn` adds to the skin's own turn.
void drawBall(Canvas& target, const BallSkin& skin, glm::vec2 centre, float radius,
              glm::vec3 turn = glm::vec3(0.f));

// The direction on the sphere for a texel centre (u, v in 0..1), matching paintBallTexture.
glm::vec3 sphereDirection(float u, float v);

}  // namespace spritegen
