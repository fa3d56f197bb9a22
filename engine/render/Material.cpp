/*
 * Creates shared materials from a colour and texture, and splits packed hex colours into channels
 * from 0 to 1.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::create(glm::vec4 color, std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = std::move(texture);
    return m;
}

glm::vec4 colorFromHex(unsigned rgb, float alpha) {
    // No gamma conversion: 0xFF8000 gives about (1, 0.502, 0).
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

}  // namespace engine
