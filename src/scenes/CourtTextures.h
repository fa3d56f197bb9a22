#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace quarzo {

// Textures of the court, painted in code from the palette of the arcade machine (so the court
// needs no image files): each is made once and shared.
class CourtTextures {
  public:
    // Ramp rubber with lane lines along z; one tile spans kFloorTile world units.
    static std::shared_ptr<engine::Texture> floor();
    static constexpr float kFloorTile = 1.4f;
    // The backboard's face: white, an orange-red rim and the target square above the ring.
    static std::shared_ptr<engine::Texture> backboard();
    // One cell of the net: two crossing strings on a transparent ground (alpha-tested).
    static std::shared_ptr<engine::Texture> netCell();
    // A soft band across u (bright in the middle, fading to nothing at both edges): neon glow.
    static std::shared_ptr<engine::Texture> glowBand();
    // A round soft spot (light glows, flares).
    static std::shared_ptr<engine::Texture> glowSpot();
    // The far wall: the backdrop gradient with a faint dot matrix like an unlit LED board.
    static std::shared_ptr<engine::Texture> farWall();
    // Faint diagonal reflections of the front glass.
    static std::shared_ptr<engine::Texture> glass();
    // The classic orange ball with near-black seams, used when the skin files are missing.
    static std::shared_ptr<engine::Texture> classicBall();
};

}  // namespace quarzo
