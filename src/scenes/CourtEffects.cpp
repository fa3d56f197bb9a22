/*
 * Two visual effects that run in lateUpdate. NetLook copies the cloth's particles into a mesh, and
 * NeonFlash listens for scored balls while enabled and brightens shared materials for a moment,
 * working from their stored resting colours.
 */
#include "scenes/CourtEffects.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "sim/ZavBall.h"

namespace quarzo {

bool NetLook::attach(std::shared_ptr<engine::Material> material) {
    const engine::Cloth* cloth = getComponent<engine::Cloth>();
    // A single column has no neighbour to span a cell with.
    if (!cloth || cloth->columns() < 2)
        return false;
    // One texture cell between neighbouring particles.
    const int cells = cloth->wrapColumns() ? cloth->columns() : cloth->columns() - 1;
    mesh_ = std::make_unique<engine::ClothMesh>(
        cloth->columns(), cloth->rows(), cloth->wrapColumns(), glm::vec2(cells, cloth->rows() - 1));
    // Gives the mesh its shape at once, before the first lateUpdate.
    mesh_->update(cloth->localParticles());
    auto& renderer = gameObject().addComponent<engine::MeshRenderer>(mesh_->mesh(), material);
    renderer.receiveShadows = false;
    return true;
}

void NetLook::lateUpdate() {
    if (const engine::Cloth* cloth = getComponent<engine::Cloth>();
        cloth && mesh_ && cloth->simulated())
        mesh_->update(cloth->localParticles());
}

void NeonFlash::setMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
    entries_.clear();
    for (auto& m : materials)
        entries_.push_back({m, m->color});
}

void NeonFlash::flash() {
    // A shot during a flash restarts it at full length.
    left_ = kSeconds;
}

void NeonFlash::onEnable() {
    token_ = ZavBall::OnBallIn.add([this](int score) {
        if (score == 3)
            flash();
    });
}

void NeonFlash::onDisable() {
    ZavBall::OnBallIn.remove(token_);
    // lateUpdate no longer runs once disabled, so a flash cut short would leave the materials
    // bright.
    for (Entry& e : entries_)
        e.material->color = e.color;
    left_ = 0.0f;
}

void NeonFlash::lateUpdate() {
    if (left_ <= 0.0f)
        return;
    // Stopping at exactly 0 makes the last step write the resting colours back before the early
    // return takes over.
    left_ = std::max(0.0f, left_ - engine().time().unscaledDeltaTime);
    // A quick rise to full brightness that fades out over the flash.
    const float f = left_ / kSeconds;
    const float boost = f * f;
    // Computed from the stored colour, so brightening never accumulates. Halfway through, boost is
    // 0.25: the colour moves 12.5% towards white and an alpha of 0.7 becomes 0.91.
    for (Entry& e : entries_)
        e.material->color = glm::vec4(glm::vec3(glm::mix(e.color, glm::vec4(1.0f), boost * 0.5f)),
                                      std::min(1.0f, e.color.a * (1.0f + 1.2f * boost)));
}

}  // namespace quarzo
