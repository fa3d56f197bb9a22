/*
 * Builds the physical court out of boxes computed from the tuning constants. buildCourtColliders
 * makes the camera, then a root that receives the floor, the walls, the trigger zones and the
 * hoop, and last the component that brings lost balls back. Positions are worked out in court
 * coordinates, and solid boxes are set back by half their thickness so that their inner faces, not
 * their centres, lie on the tuned planes. Other code finds the pieces by name and tag, so renaming
 * one breaks its users.
 */
#include "sim/CourtColliders.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "sim/CourtBallKeeper.h"
#include "sim/CourtPieces.h"
#include "sim/CourtTuning.h"
#include "sim/ZavPlayerController.h"

namespace quarzo {

using namespace court;

namespace {

void buildCamera() {
    engine::GameObject& object = engine::GameObject::create("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(kCameraPosition);
    object.transform().setLocalEulerAngles({kCameraPitchDegrees, 0.0f, 0.0f});
    object.addComponent<engine::Camera>().fieldOfView = kCameraFieldOfView;
}

void buildFloor(engine::GameObject& root) {
    const float slope = glm::radians(kFloorSlopeDegrees);
    // The floor's normal and its uphill direction, perpendicular to each other. With a positive
    // slope the floor rises with z, so a free ball rolls back towards the glass.
    const glm::vec3 up{0.0f, std::cos(slope), -std::sin(slope)};
    const glm::vec3 along{0.0f, std::sin(slope), std::cos(slope)};
    constexpr float kThickness = 1.0f;
    constexpr float kMidZ = 2.4f;
    const glm::vec3 surface{0.0f, floorHeightAt(kMidZ), kMidZ};
    // The centre lies half a thickness below the surface point, measured along the normal and not
    // straight down, so the top face passes exactly through that point.
    engine::GameObject& floor =
        staticBox("floor", &root, surface - up * (kThickness * 0.5f), basis(along, up),
                  {4.6f, kThickness, 6.8f}, {kFloorFriction, kFloorRestitution});
    floor.setTag("floor");

    // Side wedges: planes through the floor's lines at x = +-kWedgeStartX, tilted up outwards.
    const float tilt = glm::radians(kWedgeSlopeDegrees);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 outwards{side * std::cos(tilt), std::sin(tilt), 0.0f};
        // The cross product points up on the right side, where its y is cos(slope) * cos(tilt),
        // and down on the left, where that sign flips. The negation makes both normals point up.
        glm::vec3 normal = glm::normalize(glm::cross(along, outwards));
        if (normal.y < 0)
            normal = -normal;
        // On a sloped floor outwards is not perpendicular to along, so the width axis is derived
        // again from the normal. It comes out towards +x on both sides, and the next step turns it
        // round for the left wedge.
        const glm::vec3 across = glm::normalize(glm::cross(normal, along));
        const glm::vec3 out = across * (glm::dot(across, outwards) > 0 ? 1.0f : -1.0f);
        constexpr float kWidth = 1.8f;
        const glm::vec3 edge{side * kWedgeStartX, floorHeightAt(kMidZ), kMidZ};
        // From the shared edge the centre goes half a width outwards and half a thickness down, so
        // the wedge's top face starts on the floor's line without a step.
        const glm::vec3 center = edge + out * (kWidth * 0.5f) - normal * (kThickness * 0.5f);
        engine::GameObject& wedge = staticBox(
            side < 0 ? "floor_wedge_left" : "floor_wedge_right", &root, center,
            basis(along, normal), {kWidth, kThickness, 6.8f}, {kFloorFriction, kFloorRestitution});
        wedge.setTag("floor");
    }
}

void buildWalls(engine::GameObject& root) {
    const engine::PhysicsMaterial wall{kWallFriction, kWallRestitution};
    const float height = kWallTop - kWallBottom;
    const float midY = (kWallTop + kWallBottom) * 0.5f;

    // The glass: its court-side face at kGlassZ, so resting balls touch "wall_front".
    engine::GameObject& glass = engine::GameObject::create("wall_front", &root);
    glass.transform().setPosition({0.0f, 0.0f, kGlassZ});
    auto& pane = glass.addComponent<engine::BoxCollider>();
    pane.size = {2.0f * kFrontWallX, kGlassTop - kWallBottom, kGlassThickness};
    // The object sits at height 0, so the collider's centre carries the whole vertical offset, and
    // the shift in z puts the pane's thickness outside the court.
    pane.center = {0.0f, (kGlassTop + kWallBottom) * 0.5f, -kGlassThickness * 0.5f};
    pane.material = {kGlassFriction, kGlassRestitution};

    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "wall_left" : "wall_right";
        // The wall object sits on the inner face of the front part: the held-ball clamp reads
        // its x.
        engine::GameObject& front = engine::GameObject::create(name, &root);
        front.transform().setPosition({side * kFrontWallX, 0.0f, 0.0f});
        auto& box = front.addComponent<engine::BoxCollider>();
        // The side wall begins at the outer face of the glass, which closes the corner beside the
        // pane.
        const float frontStart = kGlassZ - kGlassThickness;
        box.size = {kWallThickness, kFrontWallTop - kWallBottom, kFunnelStartZ - frontStart};
        box.center = {side * kWallThickness * 0.5f, (kFrontWallTop + kWallBottom) * 0.5f,
                      (kFunnelStartZ + frontStart) * 0.5f};
        box.material = wall;

        // The funnel: inner faces meet end to end, so no box edge pokes into the court.
        const glm::vec3 a{side * kFrontWallX, midY, kFunnelStartZ};
        const glm::vec3 b{side * kBackWallX, midY, kFunnelEndZ};
        const glm::vec3 dir = glm::normalize(b - a);
        // This is the funnel's direction turned by a quarter in the horizontal plane. As dir.z is
        // positive its x is too, which points into the court on the left; on the right it is
        // negated.
        glm::vec3 inwards{dir.z, 0.0f, -dir.x};
        if (inwards.x * side > 0)
            inwards = -inwards;
        staticBox(name + "_funnel", &front, (a + b) * 0.5f - inwards * (kWallThickness * 0.5f),
                  basis(dir, {0, 1, 0}), {kWallThickness, height, glm::length(b - a)}, wall);

        // The back part runs one wall thickness past the far wall's inner face, so the two overlap
        // at the corner and leave no gap.
        const float backLength = kFarWallZ + kWallThickness - kFunnelEndZ;
        staticBox(
            name + "_back", &front,
            {side * (kBackWallX + kWallThickness * 0.5f), midY, kFunnelEndZ + backLength * 0.5f},
            glm::quat(1, 0, 0, 0), {kWallThickness, height, backLength}, wall);
    }

    // The width reaches the outer faces of both back walls, for the same closed corners.
    staticBox("wall_top", &root, {0.0f, midY, kFarWallZ + kWallThickness * 0.5f},
              glm::quat(1, 0, 0, 0), {2.0f * (kBackWallX + kWallThickness), height, kWallThickness},
              wall);
}

void buildZones(engine::GameObject& root) {
    // The landing area behind the glass, up to above the ring.
    const float depth = kFarWallZ - kGlassZ;
    // Spans heights 0 to 4.5. As a trigger it reports balls without stopping them, and it depends
    // on staticBox having added a BoxCollider, since the result is used unchecked.
    staticBox("PlayZone", &root, {0.0f, 2.25f, (kFarWallZ + kGlassZ) * 0.5f}, glm::quat(1, 0, 0, 0),
              {2.0f * kBackWallX, 4.5f, depth}, {})
        .getComponent<engine::BoxCollider>()
        ->isTrigger = true;

    // Centres and full sizes, so a zone reaches half its size each way. The left and right zones
    // begin at x -2.2 and 2.2 (5.2 - 3), exactly where the far zone's width of 4.4 ends, and the
    // front zone stops at height 1.7 (-0.65 + 2.35).
    struct Zone {
        const char* name;
        glm::vec3 center, size;
    };
    // In front of the glass below the hold height, below the court, beyond the walls.
    const Zone zones[] = {
        {"deadZone_front", {0.0f, -0.65f, -3.75f}, {8.0f, 4.7f, 6.7f}},
        {"deadZone_below", {0.0f, -3.0f, 2.0f}, {20.0f, 4.0f, 24.0f}},
        {"deadZone_left", {-5.2f, 5.0f, 3.0f}, {6.0f, 14.0f, 14.0f}},
        {"deadZone_right", {5.2f, 5.0f, 3.0f}, {6.0f, 14.0f, 14.0f}},
        {"deadZone_far", {0.0f, 5.0f, 8.3f}, {4.4f, 14.0f, 6.0f}},
    };
    for (const Zone& z : zones) {
        engine::GameObject& zone =
            staticBox(z.name, &root, z.center, glm::quat(1, 0, 0, 0), z.size, {});
        zone.setTag("deadZone");
        // Without this the zone would be a solid box that balls bounce off.
        zone.getComponent<engine::BoxCollider>()->isTrigger = true;
    }
}

}  // namespace

// The camera is created outside the root, so destroying "Court" leaves it in the scene, while the
// ball keeper goes away with the court.
engine::GameObject& buildCourtColliders() {
    buildCamera();
    engine::GameObject& root = engine::GameObject::create("Court");
    buildFloor(root);
    buildWalls(root);
    buildZones(root);
    buildBasket(root);
    root.addComponent<CourtBallKeeper>();
    return root;
}

// Sets only the two values that depend on the court; the controller's other fields keep their
// defaults.
ZavPlayerController& addSwipeInput(engine::GameObject& holder) {
    auto& controller = holder.addComponent<ZavPlayerController>();
    controller.depth = kSwipeDepth;
    controller.speedZ = kSpeedZ;
    return controller;
}

}  // namespace quarzo
