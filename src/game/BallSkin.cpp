#include "game/BallSkin.h"

#include "config/ZavGameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "sim/ZavBall.h"

namespace quarzo {

void BallSkin::start() {
    ball_ = getComponent<ZavBall>();
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer || !ZavGameConfig::instance)
        return;
    if (auto material = ZavGameConfig::instance->GetBallMaterial())
        renderer->setMaterial(material);
}

void BallSkin::lateUpdate() {
    // Only a fading ball changes its colour; at the end of the fade the material keeps the
    // faded colour while the ball is put away.
    if (!ball_ || ball_->col.a >= 1.0f)
        return;
    if (auto* renderer = getComponent<engine::MeshRenderer>())
        renderer->material().color = ball_->col;
}

}  // namespace quarzo
