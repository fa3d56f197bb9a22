#include "game/TrajectoryLine.h"

#include <vector>

#include "common/CommonUtil.h"
#include "engine/core/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "sim/Player.h"
#include "sim/PowerShotTuning.h"
#include "sim/ShotFlight.h"
#include "sim/ZavShooter.h"

namespace quarzo {

namespace {

// Bright at the hand, fading towards the hoop, as the machine's cyan neon.
const glm::vec4 kStartColor = engine::colorFromHex(0xBFF6FF, 0.95f);
const glm::vec4 kEndColor = engine::colorFromHex(0x27E1FF, 0.25f);
constexpr float kStartWidth = 0.045f;
constexpr float kEndWidth = 0.03f;

}  // namespace

void TrajectoryLine::start() {
    line_ = CommonUtil::DrawLine({}, kStartColor, kEndColor, kStartWidth, kEndWidth, 0);
}

void TrajectoryLine::onDestroy() {
    engine::GameObject::destroy(line_.get());
}

std::optional<glm::vec3> TrajectoryLine::releasePoint() {
    if (releasePoint_)
        return releasePoint_;
    engine::GameObject* f = figure.get();
    Player* player = f ? f->getComponent<Player>() : nullptr;
    engine::GameObject* hand = player ? player->ballPoint.get() : nullptr;
    if (!player || !player->anim || !hand || player->isShoot())
        return std::nullopt;
    // Measured once while the figure stands: pose it at the release, read the hand, stand again.
    player->anim->sample("fire", power::kReleaseTime);
    releasePoint_ = hand->transform().position();
    player->anim->resetPose();
    return releasePoint_;
}

void TrajectoryLine::update() {
    auto* renderer = line_ ? line_->getComponent<engine::LineRenderer>() : nullptr;
    if (!renderer)
        return;
    const std::optional<glm::vec3> from = releasePoint();
    ZavShooter* shooter = ZavShooter::shooter;
    engine::GameObject* f = figure.get();
    Player* player = f ? f->getComponent<Player>() : nullptr;
    engine::GameObject* hoop = player ? player->hoopPoint.get() : nullptr;
    // A shot charges from the press until the release takes the ball from the hand.
    const bool charging = shooter && player && player->isShoot() && player->currentBall && hoop;
    if (!from || !charging) {
        if (renderer->positionCount() > 0)
            renderer->setPositionCount(0);
        return;
    }
    const glm::vec3 force = Player::aimedForce(shooter->throwForce * shooter->power, *from,
                                               hoop->transform().position());
    renderer->setPositions(predictFlight(*from, force / ballMass, endHeight));
}

}  // namespace quarzo
