/*
 * Checks the tagged balls on every update and puts those that have left the court back on the
 * rack. isLost judges a position alone, first against outer limits and then against the court's
 * outline, for which wallXAt gives the side walls' place at a depth. update applies it to the
 * balls that physics moves and uses the running count of respawns to pick the next rack spot.
 */
#include "sim/CourtBallKeeper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "sim/CourtTuning.h"
#include "sim/ZavPlayerController.h"

namespace quarzo {

using namespace court;

namespace {

// Inner x bound of the side walls at depth z.
float wallXAt(float z) {
    if (z <= kFunnelStartZ)
        return kFrontWallX;
    if (z >= kFunnelEndZ)
        return kBackWallX;
    // Linear between the two widths: halfway along the funnel f is 0.5 and the bound is the mean
    // of both.
    const float f = (z - kFunnelStartZ) / (kFunnelEndZ - kFunnelStartZ);
    return kFrontWallX + (kBackWallX - kFrontWallX) * f;
}

// Off the court and this low: not in flight over a wall any more.
constexpr float kLowAboveFloor = 1.0f;
// Slack so that a ball pressed slightly into a wall still counts as on the court.
constexpr float kMargin = 0.05f;

}  // namespace

bool CourtBallKeeper::isLost(const glm::vec3& p) {
    if (p.y < kLostBelowY || std::abs(p.x) > kLostBeyondX || p.z > kLostBeyondZ ||
        p.z < kLostBeforeZ)
        return true;
    const bool onCourt = p.z >= kGlassZ - kMargin && p.z <= kFarWallZ + kMargin &&
                         std::abs(p.x) <= wallXAt(p.z) + kMargin;
    // Within the outer limits, a ball outside the walls and 2 above the floor is still in flight;
    // it is lost once it is less than 1 above it.
    return !onCourt && p.y < floorHeightAt(p.z) + kLowAboveFloor;
}

void CourtBallKeeper::update() {
    for (engine::GameObject* ball :
         engine::GameObject::findGameObjectsWithTag(ZavPlayerController::kBallTag)) {
        auto* body = ball->getComponent<engine::Rigidbody>();
        // A kinematic body is not driven by physics, so it is left where it is.
        if (!body || body->isKinematic() || !isLost(ball->transform().position()))
            continue;
        // The spots are taken in turn, so two balls lost in the same frame get different ones:
        // with six spots, a count of 7 gives index 1.
        const glm::vec3 spot =
            kRackPositions[static_cast<size_t>(respawned_) % kRackPositions.size()];
        ++respawned_;
        engine::logf("CourtBallKeeper respawned a lost ball at ({:.2f}, {:.2f}, {:.2f})",
                     ball->transform().position().x, ball->transform().position().y,
                     ball->transform().position().z);
        ball->transform().setPosition(spot);
        // Without clearing both velocities the ball would arrive at the rack with the speed and
        // spin of its fall.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

}  // namespace quarzo
