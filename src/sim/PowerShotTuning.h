#pragma once
#include <glm/glm.hpp>

#include <array>

// The power shooter's numbers on the court: where its balls start, where the figure stands,
// the timing of its shot and the throw. World units as in CourtTuning.h.
namespace quarzo::power {

// The shooter's four balls, dropped on the ramp (they roll down to the glass within ~1.5 s).
inline constexpr int kBallCount = 4;
inline constexpr float kBallStartX = -0.47f;
inline constexpr float kBallSpacing = 0.44f;
inline constexpr float kBallStartY = 2.4f;
inline constexpr float kBallStartZ = 1.22f;

// The figure stands in front of the glass at the foot of the ramp, left of centre, so the
// camera sees it over its shoulder without hiding the hoop or most of the resting balls.
inline constexpr glm::vec3 kFigurePosition{-0.74f, 1.25f, -1.1f};
// The figure is modelled 3.2 units tall and drawn at this scale (2.05 units): the ball then
// reads big in its hand, as in an arcade game, and the figure stays below the hoop on screen.
inline constexpr float kFigureScale = 0.64f;
// The court's camera a little further back and higher than a swipe game's: the figure's
// torso, the whole arc and the resting balls fit the portrait screen.
inline constexpr glm::vec3 kCameraPosition{0.0f, 3.9f, -4.6f};
inline constexpr float kCameraPitchDegrees = 2.0f;
// Where it aims: the middle of the ring, a little above it.
inline constexpr glm::vec3 kHoopPoint{0.0f, 5.35f, 3.31f};

// The shot's clips: "aim" lifts the ball to the set point, "fire" jumps and releases it.
// The release comes kAimLength + kReleaseTime = 0.80 s after the press, so a hold of 0.72 s
// (power 3.6) still ends before it; the figure accepts the next press after both clips.
inline constexpr float kAimLength = 0.45f;
inline constexpr float kFireLength = 0.62f;
inline constexpr float kReleaseTime = 0.35f;
inline constexpr float kClipFade = 0.12f;  // blend between clips and back to standing

// Impulse per unit of power before it is turned towards the hoop (ball mass 0.9), 63 degrees
// up: at `maxPower` (a full meter, 0.36 s of holding) the ball leaves the hand's release point
// at 7.9 units/s and drops through the middle of the ring; flatter arcs clipped the front rim.
// Measured on the court: 2.71 and below falls short, 2.76-2.93 goes in (clean at 2.80-2.84),
// 3.0-3.25 goes in off the board at times, 3.3 and above goes long.
inline constexpr glm::vec3 kThrowForce{0.0f, 2.253f, 1.148f};
// The backspin of the release (continuous force for one step).
inline constexpr glm::vec3 kReleaseTorque{-30.0f, 0.0f, 0.0f};

}  // namespace quarzo::power
