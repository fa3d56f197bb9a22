#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Screen-space triangles drawn over the 3D scene, in order (later on top). Positions are window
// pixels with the origin at the bottom-left; colours are straight (non-premultiplied) RGBA
// multiplied with the texture; a null texture draws plain colour. The UI fills one per frame and
// the renderer draws it; headless runs build it and nobody draws it.
struct DrawVertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct DrawCommand2D {
    std::shared_ptr<Texture> texture;  // null: white
    glm::vec4 clipRect{0, 0, 0, 0};    // x, y, width, height in window pixels; zero size: none
    unsigned firstIndex = 0;
    unsigned indexCount = 0;
    bool alphaTexture = false;  // texture holds coverage in alpha only (font atlas)
};

class DrawList2D {
  public:
    void clear();
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left).
    void addQuad(const std::shared_ptr<Texture>& texture, const glm::vec2 corners[4],
                 const glm::vec2 uvs[4], const glm::vec4& color, const glm::vec4& clipRect = {},
                 bool alphaTexture = false);
    // An axis-aligned rectangle; uv (u0, v0, u1, v1) with v0 at the top of the image.
    void addRect(const std::shared_ptr<Texture>& texture, const glm::vec4& rect,
                 const glm::vec4& uv, const glm::vec4& color, const glm::vec4& clipRect = {},
                 bool alphaTexture = false);

    const std::vector<DrawVertex2D>& vertices() const { return vertices_; }
    const std::vector<unsigned>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }

  private:
    std::vector<DrawVertex2D> vertices_;
    std::vector<unsigned> indices_;
    std::vector<DrawCommand2D> commands_;
};

}  // namespace engine
