/*
 * Assembles the hoop from a ring, a board, a pole with its arm, two scoring triggers and a net,
 * all under one "basket" object. The parts are placed in court coordinates derived mainly from the
 * ring's centre and the board's face, and being children they keep their arrangement when the
 * basket moves. The net is a cloth with a ring of capsules along it that detect touches without
 * pushing back.
 */
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "sim/CourtColliders.h"
#include "sim/CourtPieces.h"
#include "sim/CourtTuning.h"

namespace quarzo {

using namespace court;

namespace {

// Takes absolute heights, not a centre and a size. An upright cylinder on the ring's axis fills
// the space between them, so bottom has to be below top or the height turns negative.
engine::GameObject& scoreTrigger(const char* name, engine::GameObject& parent, float bottom,
                                 float top) {
    engine::GameObject& object = engine::GameObject::create(name, &parent);
    object.transform().setPosition({kRingCenter.x, (bottom + top) * 0.5f, kRingCenter.z});
    auto& cylinder = object.addComponent<engine::CylinderCollider>();
    cylinder.radius = kTriggerRadius;
    cylinder.height = top - bottom;
    cylinder.isTrigger = true;
    return object;
}

void buildNet(engine::GameObject& basket) {
    engine::GameObject& net = engine::GameObject::create("net", &basket);
    net.transform().setPosition(kRingCenter - glm::vec3(0.0f, kRingTube * 0.5f, 0.0f));
    net.addComponent<engine::Cloth>().buildTube(kNetColumns, kNetRows, kNetTopRadius,
                                                kNetBottomRadius, kNetLength);
    // Sound-only cords along the net: a ball brushing the net is heard, never slowed.
    for (int i = 0; i < kNetCords; ++i) {
        // The half step puts the cords between the multiples of the spacing: with 8 cords the
        // spacing is 45 degrees and the first stands at 22.5.
        const float a = 2.0f * static_cast<float>(M_PI) * (static_cast<float>(i) + 0.5f) /
                        static_cast<float>(kNetCords);
        const glm::vec3 dirXZ{std::cos(a), 0.0f, std::sin(a)};
        // The upper end is drawn in by 0.03 and lowered by 0.04, which keeps the cord a little
        // inside and below the ring. As the lower end uses the bottom radius, the cord slants with
        // the net.
        const glm::vec3 top =
            kRingCenter + dirXZ * (kNetTopRadius - 0.03f) - glm::vec3(0, 0.04f, 0);
        const glm::vec3 bottom =
            kRingCenter + dirXZ * kNetBottomRadius - glm::vec3(0, kNetLength, 0);
        engine::GameObject& cord =
            engine::GameObject::create("net_cord_" + std::to_string(i), &net);
        cord.setTag("net");
        cord.transform().setPosition((top + bottom) * 0.5f);
        // The capsule's long axis is turned along the cord, from bottom to top, with dirXZ fixing
        // the remaining turn about it.
        cord.transform().setRotation(basis(dirXZ, top - bottom));
        auto& capsule = cord.addComponent<engine::CapsuleCollider>();
        capsule.radius = kNetCordRadius;
        // The two radii make room for the rounded ends, so the straight part spans the full
        // distance from bottom to top.
        capsule.height = glm::length(top - bottom) + 2.0f * kNetCordRadius;
        capsule.contactResponse = false;
    }
}

}  // namespace

// The basket gets no position of its own. Its children are set at their court positions, so later
// moving the basket by some x shifts ring, board, pole, triggers and net by the same amount.
engine::GameObject& buildBasket(engine::GameObject& parent) {
    // The whole hoop moves sideways in the game modes: everything below follows "basket".
    engine::GameObject& basket = engine::GameObject::create("basket", &parent);

    engine::GameObject& ring = engine::GameObject::create("ring", &basket);
    ring.setTag("ring");
    ring.transform().setPosition(kRingCenter);
    auto& torus = ring.addComponent<engine::RingCollider>();
    torus.radius = kRingRadius;
    torus.tubeRadius = kRingTube;
    torus.segments = kRingSegments;
    torus.material = {kRingFriction, kRingRestitution};

    // The board hangs kBoardBelowRing lower than the ring's centre and extends up from there. Its
    // depth goes behind kBoardFaceZ, so that plane is the face a ball hits.
    const float boardBottom = kRingCenter.y - kBoardBelowRing;
    staticBox("board", &basket,
              {kRingCenter.x, boardBottom + kBoardSize.y * 0.5f, kBoardFaceZ + kBoardSize.z * 0.5f},
              glm::quat(1, 0, 0, 0), kBoardSize, {kBoardFriction, kBoardRestitution})
        .setTag("board");

    // The pole stands behind the board on the floor; an arm holds the board.
    const float poleFoot = floorHeightAt(kPoleZ) - 0.2f;
    // The pole ends at the board's middle height. Its foot is 0.2 below the floor, so the
    // capsule's rounded end starts beneath the surface.
    const float poleTop = boardBottom + kBoardSize.y * 0.5f;
    engine::GameObject& pole = engine::GameObject::create("pole", &basket);
    pole.setTag("pole");
    pole.transform().setPosition({kRingCenter.x, (poleFoot + poleTop) * 0.5f, kPoleZ});
    auto& post = pole.addComponent<engine::CapsuleCollider>();
    post.radius = kPoleRadius;
    post.height = poleTop - poleFoot;
    post.material = {kPoleFriction, kPoleRestitution};
    // The arm bridges the gap from the board's back to the pole's axis, so kPoleZ has to lie
    // behind the board or its length turns negative. It shares the pole's tag and material, so a
    // hit on it counts as a hit on the pole.
    const float boardBack = kBoardFaceZ + kBoardSize.z;
    staticBox("pole_arm", &basket, {kRingCenter.x, poleTop - 0.2f, (boardBack + kPoleZ) * 0.5f},
              glm::quat(1, 0, 0, 0), {0.12f, 0.12f, kPoleZ - boardBack},
              {kPoleFriction, kPoleRestitution})
        .setTag("pole");

    // Both triggers share axis and radius and differ only in their heights. As children of the
    // basket they stay under the ring's centre line when the hoop moves.
    scoreTrigger("trigger1", basket, kTrigger1Bottom, kTrigger1Top);
    scoreTrigger("trigger2", basket, kTrigger2Bottom, kTrigger2Top);
    buildNet(basket);
    return basket;
}

}  // namespace quarzo
