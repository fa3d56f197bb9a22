#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Opaque,       // depth-written, drawn first
    Cutout,       // opaque where texture alpha >= alphaCutoff, holes elsewhere (a net)
    Transparent,  // alpha blended, drawn back to front after the opaque pass (glass)
    Additive,     // light added on top (neon glow), drawn with the transparent pass
};

// How a surface looks. Renderers share materials by pointer; a renderer that changes its own
// look (a fading ball) takes a copy first (MeshRenderer::material()).
class Material {
  public:
    std::string name;
    glm::vec4 color{1.0f};               // straight RGBA, multiplied with the texture
    std::shared_ptr<Texture> texture;    // null: plain colour
    glm::vec2 textureScale{1.0f, 1.0f};  // uv multiplier (tiling)
    glm::vec2 textureOffset{0.0f, 0.0f};
    glm::vec3 emission{0.0f};  // added after lighting: self-lit parts such as neon strips
    float specular = 0.15f;    // strength of the highlight; near 1 for polished metal
    float shininess = 24.0f;   // highlight tightness (Blinn-Phong exponent)
    float metallic = 0.0f;     // 1: highlight and reflection tinted by the colour, dimmer diffuse
    bool lit = true;           // false: colour and emission only
    bool doubleSided = false;  // draw back faces too (cloth, thin panels)
    BlendMode blend = BlendMode::Opaque;
    float alphaCutoff = 0.5f;  // Cutout only
    // Drawn later within its pass at equal depth ordering (decals over the surface they lie on).
    int renderOrder = 0;

    static std::shared_ptr<Material> create(glm::vec4 color = glm::vec4(1.0f),
                                            std::shared_ptr<Texture> texture = nullptr);
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
    bool isTransparentPass() const {
        return blend == BlendMode::Transparent || blend == BlendMode::Additive;
    }
};

// An sRGB colour from 0xRRGGBB (the palette of the art direction is written that way).
glm::vec4 colorFromHex(unsigned rgb, float alpha = 1.0f);

}  // namespace engine
