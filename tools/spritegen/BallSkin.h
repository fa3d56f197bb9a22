#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

#include "Color.h"

namespace spritegen {

// What a ball's surface looks like at one point. The textures bake albedo plus emission;
// gloss and metal shape the lighting of the store sprite (and are listed for the renderer).
struct Surface {
    Color albedo;
    Color emissive{};  // added on top of the lit colour; alpha is its strength
};

// A ball skin: a pattern on the unit sphere (object space, y up).
struct BallSkin {
    int id = 0;
    std::string image;  // resource name under "Ball/"
    std::string title;
    float gloss = 0.3f;  // 0 matte .. 1 polished
    float metal = 0.f;   // 0 rubber .. 1 metal
    // `p` is a unit vector; `aa` the angular size (radians) of one sample, for soft edges.
    std::function<Surface(glm::vec3 p, float aa)> surface;
    // Turn of the ball in its store sprite (yaw, pitch, roll in degrees). The default shows a
    // curved seam loop, a pole where the great circles cross, and both circles.
    glm::vec3 spriteTurn{-62.f, 24.f, 16.f};
};

const std::vector<BallSkin>& ballSkins();

// Seams of a basketball: two perpendicular great circles (the planes x = 0 and z = 0, meeting at
// the poles +-y) and two curved seams, each a loop around the +-x axis that the z = 0 circle
// halves. All distances are angular (radians on the unit sphere).
struct Seams {
    float meridianX = 0;  // to the great circle in the plane x = 0
    float meridianZ = 0;  // to the great circle in the plane z = 0
    float curved = 0;     // to the nearer curved seam
    float nearest = 0;
    int panel = 0;  // 0..7, the leather panel the point lies on
};
Seams seamsAt(glm::vec3 p);

// Coverage (0..1) of a band of angular half-width `halfWidth` around distance 0.
float band(float distance, float halfWidth, float aa);

// The classic look of a seam: a dark groove with a faint shadowed shoulder either side.
Color seamed(Color base, Color seam, const Seams& s, float halfWidth, float aa);

}  // namespace spritegen
