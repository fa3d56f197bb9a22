#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cmath>

// The court's numbers: world units, y up, the player at small z looking towards +z. Each says
// why it has its value; the shot windows they give are measured by bench/physics.
namespace quarzo::court {

// Ball.
inline constexpr float kBallRadius = 0.28f;  // fits the 0.29 side margin of a held ball
inline constexpr float kBallMass = 0.90f;    // vertical throw speed 8.3 to 10.2, apex 5.8 to 7.6
inline constexpr float kBallDrag = 0.05f;    // arcs stay nearly parabolic
inline constexpr float kBallAngularDrag = 0.2f;
// The throw's backspin torque would spin the ball at ~42 rad/s; 15 threw balls back over the
// front glass, 7 slowed their return (rolling speed is capped at this times the radius).
inline constexpr float kBallMaxAngularVelocity = 10.0f;
inline constexpr float kBallRollingFriction = 0.05f;  // calms the resting cluster
// Bullet's default 0.8 puts slowly rolling balls to sleep before they are back. Angular 0.2,
// not 0.1: the resting cluster jitters at about 0.1 rad/s and stayed awake for ten seconds.
inline constexpr float kBallSleepLinear = 0.1f;
inline constexpr float kBallSleepAngular = 0.2f;
inline constexpr int kBallLayer = 8;

// Contact surfaces (friction, restitution) against a ball.
inline constexpr float kBallFriction = 0.20f, kBallRestitution = 0.30f;  // ball on ball
// P(in | ring touch) about a third; a livelier ring lost balls over the walls.
inline constexpr float kRingFriction = 0.30f, kRingRestitution = 0.70f;
inline constexpr float kBoardFriction = 0.40f, kBoardRestitution = 0.55f;
inline constexpr float kPoleFriction = 0.40f, kPoleRestitution = 0.50f;
inline constexpr float kFloorFriction = 0.60f, kFloorRestitution = 0.40f;
inline constexpr float kGlassFriction = 0.30f, kGlassRestitution = 0.10f;  // stops rebounds
inline constexpr float kWallFriction = 0.30f, kWallRestitution = 0.30f;

// Hoop: a real hoop's inner radius is 1.82 times the ball's.
inline constexpr glm::vec3 kRingCenter{0.0f, 5.25f, 3.31f};
inline constexpr float kRingRadius = 0.55f;
inline constexpr float kRingTube = 0.04f;
inline constexpr int kRingSegments = 24;
// Board face 0.12 behind the back rim: long shots hit the back rim first, then the board.
inline constexpr glm::vec3 kBoardSize{1.8f, 1.2f, 0.12f};
inline constexpr float kBoardBelowRing = 0.30f;
inline constexpr float kBoardFaceZ = kRingCenter.z + kRingRadius + kRingTube + 0.12f;
inline constexpr float kPoleZ = 4.60f;
inline constexpr float kPoleRadius = 0.08f;
// Score triggers: narrower than the ring's inside, so balls falling outside never score.
inline constexpr float kTriggerRadius = 0.46f;
inline constexpr float kTrigger1Bottom = 5.27f, kTrigger1Top = 5.47f;
inline constexpr float kTrigger2Bottom = 4.70f, kTrigger2Top = 4.90f;
// The net: a tube of cloth from just inside the ring, wide enough below for the ball.
inline constexpr int kNetColumns = 12;
inline constexpr int kNetRows = 6;
inline constexpr float kNetTopRadius = 0.53f;
inline constexpr float kNetBottomRadius = 0.36f;
inline constexpr float kNetLength = 0.48f;
inline constexpr int kNetCords = 8;  // sound-only colliders along the net
inline constexpr float kNetCordRadius = 0.015f;

// Floor: rises away from the player so every ball rolls back to the front glass; 3 degrees
// never moved resting balls against rolling friction.
inline constexpr float kFloorSlopeDegrees = 20.0f;
inline constexpr float kFloorYAtGlass = 1.22f;  // resting front-row centre at y 1.62
inline constexpr float kWedgeStartX = 0.70f;    // side wedges push corner balls inwards
inline constexpr float kWedgeSlopeDegrees = 15.0f;

// Walls: thin glass in front (the throw clears it), side walls that keep a held ball within
// +-0.71 and then open out so the moving hoop keeps ball-wide gaps to them, a far wall.
inline constexpr float kGlassZ = -0.36f;
inline constexpr float kGlassTop = 3.20f;
inline constexpr float kGlassThickness = 0.04f;
inline constexpr float kFrontWallX = 1.00f;
inline constexpr float kFunnelStartZ = 0.50f;
inline constexpr float kFunnelEndZ = 2.30f;
inline constexpr float kBackWallX = 2.05f;
inline constexpr float kFarWallZ = 5.10f;
inline constexpr float kWallThickness = 0.10f;
inline constexpr float kFrontWallTop = 5.0f;
inline constexpr float kWallTop = 9.0f;  // apexes reach 7.6
inline constexpr float kWallBottom = 0.0f;

// Swipe input: the camera's depth plane runs through the hold point (416 px per world unit
// there, so the clean window is a 200-290 px swipe); speedZ centres that window.
inline constexpr float kSwipeDepth = 2.664f;
inline constexpr float kSpeedZ = 3.005f;

// Camera for a portrait phone: resting balls in the lower third, ring above the middle.
// Pitching it up drags the held ball back into the glass.
inline constexpr glm::vec3 kCameraPosition{0.0f, 3.5f, -3.9f};
inline constexpr float kCameraPitchDegrees = 1.0f;
inline constexpr float kCameraFieldOfView = 60.0f;

// Rack of six balls (rows of three, two and one), dropped above the floor; they settle against
// the glass within about 1.3 s.
inline constexpr std::array<glm::vec3, 6> kRackPositions{{
    {-0.6f, 3.0f, 0.0f},
    {0.0f, 3.0f, 0.0f},
    {0.6f, 3.0f, 0.0f},
    {-0.3f, 3.0f, 0.6f},
    {0.3f, 3.0f, 0.6f},
    {0.0f, 3.0f, 1.2f},
}};

// Hoop motion in the game modes: the whole "basket" slides sideways between +-kBasketTurnX,
// which keeps a ball's width between the ring and the opened-out side walls; at kBasketSpeed
// one crossing takes 4 s, slow enough to lead a throw by eye (a flight lasts about 1.1 s).
inline constexpr float kBasketTurnX = 0.8f;
inline constexpr float kBasketSpeed = 0.4f;
// A ball outside these bounds is lost (over the walls or the glass) and comes back to the rack.
inline constexpr float kLostBelowY = -1.0f;
inline constexpr float kLostBeyondX = 2.6f;
inline constexpr float kLostBeyondZ = 5.6f;
inline constexpr float kLostBeforeZ = -3.0f;

// Height of the floor surface at depth z (centre strip).
inline float floorHeightAt(float z) {
    return kFloorYAtGlass + std::tan(glm::radians(kFloorSlopeDegrees)) * (z - kGlassZ);
}

}  // namespace quarzo::court
