/*
 * Tracks awake renderers in one shared list and copies a shared material before handing out a
 * changeable one. The list holds raw pointers, so onDestroy must run before a renderer's memory
 * goes.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Even a sole holder's material counts as shared, so the next material() call clones it.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!material_) {
        material_ = std::make_shared<Material>();
        ownsMaterial_ = true;
    } else if (!ownsMaterial_) {
        material_ = material_->clone();
        ownsMaterial_ = true;
    }
    return *material_;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return registry();
}

void MeshRenderer::awake() {
    registry().push_back(this);
}

void MeshRenderer::onDestroy() {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
