/*
 * Collects textured quads as one shared vertex array, one index array and a list of commands that
 * each cover a run of indices. addRect turns a rectangle into corners and hands them to addQuad,
 * which extends the last command or starts a new one.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void DrawList2D::addQuad(const std::shared_ptr<Texture>& texture, const glm::vec2 corners[4],
                         const glm::vec2 uvs[4], const glm::vec4& color, const glm::vec4& clipRect,
                         bool alphaTexture) {
    // Indices count from the start of the whole list: the second quad has base 4 and gets 4, 5, 6,
    // 4, 6, 7.
    const unsigned base = static_cast<unsigned>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    // Consecutive quads with the same texture and clip share one command.
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().clipRect != clipRect || commands_.back().alphaTexture != alphaTexture) {
        // Starts with no indices; the count grows below. Only the last command is compared, since
        // joining an older one would change the drawing order.
        commands_.push_back(
            {texture, clipRect, static_cast<unsigned>(indices_.size()), 0, alphaTexture});
    }
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    commands_.back().indexCount += 6;
}

void DrawList2D::addRect(const std::shared_ptr<Texture>& texture, const glm::vec4& rect,
                         const glm::vec4& uv, const glm::vec4& color, const glm::vec4& clipRect,
                         bool alphaTexture) {
    const glm::vec2 corners[4] = {{rect.x, rect.y},
                                  {rect.x + rect.z, rect.y},
                                  {rect.x + rect.z, rect.y + rect.w},
                                  {rect.x, rect.y + rect.w}};
    // Image rows run top to bottom while screen y runs up: the top edge takes v0.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    addQuad(texture, corners, uvs, color, clipRect, alphaTexture);
}

}  // namespace engine
