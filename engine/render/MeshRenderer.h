#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material_(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    // > 0: the object casts a soft round shadow of this world radius around its position
    // (balls); the renderer darkens receivers analytically instead of drawing a shadow map.
    float shadowRadius = 0.0f;
    bool receiveShadows = true;
    bool visible = true;

    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use after an
    // assignment, so that changing it (a fade) leaves other renderers alone.
    Material& material();

    // Every awake renderer, in creation order (the render list filters the inactive).
    static const std::vector<MeshRenderer*>& all();

    void awake() override;
    void onDestroy() override;

  private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
