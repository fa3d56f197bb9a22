#pragma once
// Draws a RenderList and the UI overlay with OpenGL. Internal to engine/render; needs a current
// context with the entry points loaded (gl::load).
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Image.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlResources.h"
#include "engine/render/RenderList.h"

namespace engine::gl {

class GlRenderer {
  public:
    // Builds the programs; false with `error` set when a shader does not compile. A software
    // renderer gets cheaper texture filtering.
    bool init(bool es, bool software, std::string& error);

    // Clears and draws one frame into the default framebuffer of `viewport` pixels. Below a
    // `sceneScale` of 1 the 3D scene is drawn into a target of that fraction of the size and
    // scaled up; the overlay is always drawn at full size.
    void draw(const RenderList& list, const DrawList2D& overlay, glm::ivec2 viewport,
              float sceneScale = 1.0f);
    // The size the last frame's scene was drawn at.
    glm::ivec2 lastSceneSize() const { return lastSceneSize_; }
    int lastDrawCalls() const { return drawCalls_; }

    // The bound framebuffer's pixels, rows top to bottom, alpha set opaque.
    Image readPixels(glm::ivec2 viewport) const;

  private:
    struct SurfaceUniforms {
        GLint model, normalMatrix, viewProjection, uvTransform, texture, color, emission, specular,
            shininess, metallic, alphaCutoff, eye, lightDirection, lightColor, ambient,
            shadowStrength, receiveShadows, shadowCount, shadows;
    };
    // Builds the 3D programs once; false (logged) when one does not compile.
    bool buildScenePrograms();
    static bool hasScene(const RenderList& list);
    void drawScene(const RenderList& list);
    // The lower-size target, (re)made for `size`; false when the driver refuses it.
    bool bindSceneTarget(glm::ivec2 size);
    void presentSceneTarget(glm::ivec2 viewport);
    void drawBackground(const RenderList& list);
    void drawSurfaces(const RenderList& list);
    void drawItem(const DrawItem& item);
    void use(GLuint program);
    void drawLines(const RenderList& list);
    void drawOverlay(const DrawList2D& overlay, glm::ivec2 viewport);

    struct UnlitUniforms {
        GLint model, viewProjection, uvTransform, texture, color, emission, alphaCutoff;
    };
    Program surface_, unlit_, line_, overlay_, background_;
    std::string prelude_;
    bool sceneProgramsTried_ = false;
    Program present_;
    GLint presentScene_ = -1;
    Framebuffer sceneTarget_;
    TextureObject sceneColor_;
    Renderbuffer sceneDepth_;
    glm::ivec2 sceneTargetSize_{0, 0};
    glm::ivec2 lastSceneSize_{0, 0};
    bool sceneTargetFailed_ = false;
    SurfaceUniforms su_{};
    UnlitUniforms uu_{};
    GLuint current_ = 0;  // the program in use while drawing surfaces
    GLint lineViewProjection_ = -1, overlayScreen_ = -1, overlayTexture_ = -1,
          overlayAlphaTexture_ = -1, backgroundBottom_ = -1, backgroundTop_ = -1;
    MeshCache meshes_;
    TextureCache textures_;
    VertexArray lineVao_, overlayVao_, emptyVao_;
    Buffer lineVertices_, lineIndices_, overlayVertices_, overlayIndices_;
    size_t lineVertexCapacity_ = 0, lineIndexCapacity_ = 0;
    size_t overlayVertexCapacity_ = 0, overlayIndexCapacity_ = 0;
    int drawCalls_ = 0;
    long long frames_ = 0;
};

}  // namespace engine::gl
