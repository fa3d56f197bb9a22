#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ClothMesh.h"
#include "engine/render/Material.h"

namespace quarzo {

// The net's visible mesh following the court's cloth every frame; on the cloth's object, whose
// local space the particles are given in.
class NetLook : public engine::Component {
  public:
    std::string typeName() const override { return "NetLook"; }
    // Adds the mesh renderer and takes the cloth's size; false when the object has no cloth.
    bool attach(std::shared_ptr<engine::Material> material);
    void lateUpdate() override;

  private:
    std::unique_ptr<engine::ClothMesh> mesh_;
};

// Flashes the court's neon once when a clean shot (3 points) drops in.
class NeonFlash : public engine::Component {
  public:
    std::string typeName() const override { return "NeonFlash"; }
    static constexpr float kSeconds = 0.45f;

    // The glow materials to brighten; their current colours are the resting look.
    void setMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
    void flash();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

  private:
    struct Entry {
        std::shared_ptr<engine::Material> material;
        glm::vec4 color;
    };
    std::vector<Entry> entries_;
    float left_ = 0.0f;
    int token_ = 0;
};

}  // namespace quarzo
