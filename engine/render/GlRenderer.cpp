/*
 * Turns one frame's RenderList and DrawList2D into OpenGL calls. init must succeed first; it
 * builds the overlay program and the vertex arrays, while the 3D programs and the lower-size
 * target are made when a frame first needs them. draw clears, draws the scene, scales it up if it
 * was drawn smaller than the window, and lays the overlay on top at full size. GL state carries
 * over between these steps, so their order and the state they reset matter. If the 3D programs or
 * the scene target fail, that is remembered and not retried, and the overlay is still drawn.
 */
#include "engine/render/GlRenderer.h"

#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

namespace {

// GL answers -1 for a name the linked program does not use, and the Uniform calls ignore location
// -1 without an error. A misspelt name therefore shows up as a value that never reaches the
// shader, not as a failure here.
GLint uniform(const Program& p, const char* name) {
    return GetUniformLocation(p.get(), name);
}

// Writes into whichever vertex array is bound, and each VertexAttribPointer also captures the
// buffer bound to GL_ARRAY_BUFFER at that moment, so both must be bound before the call. The
// overlay's vertex shader has to read position, uv and colour at these same locations 0, 1 and 2.
void setVertexLayout2D() {
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex2D));
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex2D, position)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex2D, uv)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex2D, color)));
}

// Sets depth writes along with blending: blended surfaces leave the depth buffer unchanged, so one
// drawn earlier cannot hide another drawn behind it later.
void setBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
        case BlendMode::Cutout:
            Disable(GL_BLEND);
            DepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            Enable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage stays right: alpha 0.5 over
            // an opaque pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA in place of GL_ONE would
            // give 0.25 + 0.5 = 0.75.
            BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            Enable(GL_BLEND);
            BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            DepthMask(GL_FALSE);
            break;
    }
}

}  // namespace

bool GlRenderer::init(bool es, bool software, std::string& error) {
    textures_.setCheapFiltering(software);
    prelude_ = shaderPrelude(es);
    // Only the overlay's program now: a software driver compiles each program in tens of
    // milliseconds, and the first screens (splash, menu) draw the overlay alone. The 3D programs
    // follow with the first frame that has a scene (buildScenePrograms).
    overlay_ = buildProgram(prelude_, kOverlayVertex, kOverlayFragment, error);
    if (!overlay_.get())
        return false;
    overlayScreen_ = uniform(overlay_, "uScreen");
    overlayTexture_ = uniform(overlay_, "uTexture");
    overlayAlphaTexture_ = uniform(overlay_, "uAlphaTexture");

    lineVao_ = makeVertexArray();
    lineVertices_ = makeBuffer();
    lineIndices_ = makeBuffer();
    BindVertexArray(lineVao_.get());
    BindBuffer(GL_ARRAY_BUFFER, lineVertices_.get());
    // The index buffer binding is stored in the bound vertex array, so drawLines gets it back by
    // binding lineVao_. The GL_ARRAY_BUFFER binding is not stored; only the attribute pointers
    // below remember their buffer.
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIndices_.get());
    const auto lineStride = static_cast<GLsizei>(sizeof(LineVertex));
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride,
                        reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride,
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));

    overlayVao_ = makeVertexArray();
    overlayVertices_ = makeBuffer();
    overlayIndices_ = makeBuffer();
    BindVertexArray(overlayVao_.get());
    BindBuffer(GL_ARRAY_BUFFER, overlayVertices_.get());
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_.get());
    setVertexLayout2D();

    emptyVao_ = makeVertexArray();  // core profiles draw nothing without a bound vertex array
    BindVertexArray(0);
    return true;
}

// Builds the 3D programs on the first call and answers later calls from the result: surface_ stays
// nonzero only if the whole set was built.
bool GlRenderer::buildScenePrograms() {
    if (sceneProgramsTried_)
        return surface_.get() != 0;
    sceneProgramsTried_ = true;
    std::string error;
    // A chain: each program is tried only if the one before it was built, so a valid background_
    // proves the other three, and `error` tells of the one that failed.
    surface_ = buildProgram(prelude_, kSurfaceVertex, kSurfaceFragment, error);
    if (surface_.get())
        unlit_ = buildProgram(prelude_, kUnlitVertex, kUnlitFragment, error);
    if (unlit_.get())
        line_ = buildProgram(prelude_, kLineVertex, kLineFragment, error);
    if (line_.get())
        background_ = buildProgram(prelude_, kBackgroundVertex, kBackgroundFragment, error);
    if (!background_.get()) {
        logf("GlRenderer: shader error, the 3D scene is not drawn: {}", error);
        // Emptied even if it compiled, since later calls read surface_ as the verdict on the whole
        // set.
        surface_ = Program();
        return false;
    }
    const Program& s = surface_;
    su_.model = uniform(s, "uModel");
    su_.normalMatrix = uniform(s, "uNormalMatrix");
    su_.viewProjection = uniform(s, "uViewProjection");
    su_.uvTransform = uniform(s, "uUvTransform");
    su_.texture = uniform(s, "uTexture");
    su_.color = uniform(s, "uColor");
    su_.emission = uniform(s, "uEmission");
    su_.specular = uniform(s, "uSpecular");
    su_.shininess = uniform(s, "uShininess");
    su_.metallic = uniform(s, "uMetallic");
    su_.alphaCutoff = uniform(s, "uAlphaCutoff");
    su_.eye = uniform(s, "uEye");
    su_.lightDirection = uniform(s, "uLightDirection");
    su_.lightColor = uniform(s, "uLightColor");
    su_.ambient = uniform(s, "uAmbient");
    su_.shadowStrength = uniform(s, "uShadowStrength");
    su_.receiveShadows = uniform(s, "uReceiveShadows");
    su_.shadowCount = uniform(s, "uShadowCount");
    su_.shadows = uniform(s, "uShadows");
    uu_.model = uniform(unlit_, "uModel");
    uu_.viewProjection = uniform(unlit_, "uViewProjection");
    uu_.uvTransform = uniform(unlit_, "uUvTransform");
    uu_.texture = uniform(unlit_, "uTexture");
    uu_.color = uniform(unlit_, "uColor");
    uu_.emission = uniform(unlit_, "uEmission");
    uu_.alphaCutoff = uniform(unlit_, "uAlphaCutoff");
    lineViewProjection_ = uniform(line_, "uViewProjection");
    backgroundBottom_ = uniform(background_, "uBottom");
    backgroundTop_ = uniform(background_, "uTop");
    return true;
}

// A background of one colour does not count as a scene, because the clear in draw already paints
// it without a program.
bool GlRenderer::hasScene(const RenderList& list) {
    return !list.opaque.empty() || !list.transparent.empty() || !list.lineIndices.empty() ||
           list.backgroundTop != list.backgroundBottom;
}

void GlRenderer::draw(const RenderList& list, const DrawList2D& overlay, glm::ivec2 viewport,
                      float sceneScale) {
    drawCalls_ = 0;
    const bool scene = hasScene(list) && buildScenePrograms();
    // Rounded per axis and kept at one pixel or more: 1280 x 720 at 0.7 gives 896 x 504.
    const glm::ivec2 small =
        glm::max(glm::ivec2(glm::round(glm::vec2(viewport) * sceneScale)), glm::ivec2(1));
    // bindSceneTarget stands last because it changes the bound framebuffer, so it runs only when a
    // smaller size is really wanted. If it fails, the frame goes on at the window's size.
    const bool reduced =
        scene && sceneScale < 0.999f && small != viewport && bindSceneTarget(small);
    lastSceneSize_ = reduced ? small : viewport;
    Viewport(0, 0, lastSceneSize_.x, lastSceneSize_.y);
    // Clear obeys the scissor box, the depth mask and the colour mask, so whatever was left behind
    // is reset first; with depth writes off, the old depths would survive.
    Disable(GL_SCISSOR_TEST);
    DepthMask(GL_TRUE);
    ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ClearColor(list.backgroundBottom.r, list.backgroundBottom.g, list.backgroundBottom.b, 1.0f);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene)
        drawScene(list);
    if (reduced)
        presentSceneTarget(viewport);
    drawOverlay(overlay, viewport);
    BindVertexArray(0);
    // Deleted meshes and textures give their GPU copies back now and then.
    if (++frames_ % 120 == 0) {
        meshes_.collect();
        textures_.collect();
    }
}

// The order matters: the background ignores depth and would cover anything drawn before it, and
// the lines are tested against the depths the surfaces wrote.
void GlRenderer::drawScene(const RenderList& list) {
    if (list.backgroundTop != list.backgroundBottom)
        drawBackground(list);
    drawSurfaces(list);
    drawLines(list);
}

// True leaves the lower-size framebuffer bound with its attachments at `size`. The program is
// built once, the attachments again whenever the size changes. After a failure sceneTargetFailed_
// makes later calls return false at once, so the message is not logged every frame.
bool GlRenderer::bindSceneTarget(glm::ivec2 size) {
    if (sceneTargetFailed_)
        return false;
    if (!present_.get()) {
        std::string error;
        present_ = buildProgram(prelude_, kPresentVertex, kPresentFragment, error);
        if (!present_.get()) {
            logf("GlRenderer: no lower-size scene ({}); drawing at full size", error);
            sceneTargetFailed_ = true;
            return false;
        }
        presentScene_ = uniform(present_, "uScene");
    }
    if (size != sceneTargetSize_ || !sceneTarget_.get()) {
        // Colour in a texture (sampled when scaling up), depth in a renderbuffer: what GL 3.3,
        // GLES 3.0 and WebGL2 all accept.
        GLuint id = 0;
        GenFramebuffers(1, &id);
        sceneTarget_ = Framebuffer(id);
        sceneColor_ = makeTexture();
        BindTexture(GL_TEXTURE_2D, sceneColor_.get());
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Without clamping, linear filtering at the border would mix in texels from the opposite
        // edge.
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLuint depth = 0;
        GenRenderbuffers(1, &depth);
        sceneDepth_ = Renderbuffer(depth);
        BindRenderbuffer(GL_RENDERBUFFER, depth);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        BindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.get());
        FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.get(),
                             0);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
        // Unbound before the status is looked at, so the failure path leaves framebuffer 0 bound
        // for the full-size fallback.
        BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logf(
                "GlRenderer: the lower-size scene target is incomplete (0x{:x}); drawing at "
                "full size",
                status);
            sceneTargetFailed_ = true;
            sceneTarget_ = Framebuffer();
            return false;
        }
        sceneTargetSize_ = size;
    }
    BindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.get());
    return true;
}

void GlRenderer::presentSceneTarget(glm::ivec2 viewport) {
    // Comes first because the scene texture may not be sampled while it is still the drawing
    // target. The viewport goes back to full size here too, and drawOverlay relies on that.
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport(0, 0, viewport.x, viewport.y);
    Disable(GL_DEPTH_TEST);
    Disable(GL_BLEND);
    Disable(GL_CULL_FACE);
    Disable(GL_SCISSOR_TEST);
    UseProgram(present_.get());
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_2D, sceneColor_.get());
    Uniform1i(presentScene_, 0);
    BindVertexArray(emptyVao_.get());
    DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void GlRenderer::drawBackground(const RenderList& list) {
    // With the depth test off nothing is written to depth either, so the surfaces still meet the
    // cleared value.
    Disable(GL_DEPTH_TEST);
    Disable(GL_BLEND);
    Disable(GL_CULL_FACE);
    UseProgram(background_.get());
    Uniform4fv(backgroundBottom_, 1, glm::value_ptr(list.backgroundBottom));
    Uniform4fv(backgroundTop_, 1, glm::value_ptr(list.backgroundTop));
    BindVertexArray(emptyVao_.get());
    DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Uniforms belong to the program in use when they are set, so the per-frame values go to both
// programs before the loops; drawItem then sends just what differs per item.
void GlRenderer::drawSurfaces(const RenderList& list) {
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    FrontFace(GL_CW);  // see Mesh.h: front faces are clockwise on screen in this world
    CullFace(GL_BACK);
    UseProgram(surface_.get());
    UniformMatrix4fv(su_.viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    Uniform3f(su_.eye, list.eye.x, list.eye.y, list.eye.z);
    Uniform3f(su_.lightDirection, list.lightDirection.x, list.lightDirection.y,
              list.lightDirection.z);
    Uniform3f(su_.lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
    Uniform3f(su_.ambient, list.ambientColor.r, list.ambientColor.g, list.ambientColor.b);
    Uniform1f(su_.shadowStrength, list.shadowStrength);
    glm::vec4 shadows[RenderList::kMaxShadowCasters];
    const int casters = static_cast<int>(list.shadowCasters.size());
    for (int i = 0; i < casters; ++i)
        shadows[i] = glm::vec4(list.shadowCasters[i].centre, list.shadowCasters[i].radius);
    Uniform1i(su_.shadowCount, casters);
    if (casters > 0)
        Uniform4fv(su_.shadows, casters, glm::value_ptr(shadows[0]));
    Uniform1i(su_.texture, 0);
    UseProgram(unlit_.get());
    UniformMatrix4fv(uu_.viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    Uniform1i(uu_.texture, 0);
    // Must match the UseProgram above: a value left from the last frame could make use() skip a
    // switch that is needed, and the item would draw with the wrong program.
    current_ = unlit_.get();
    ActiveTexture(GL_TEXTURE0);

    // Opaque items go first so that transparent ones are hidden by what stands in front of them
    // and blend over what stands behind. Neither list is sorted here; transparent items blend in
    // the order given.
    for (const DrawItem& item : list.opaque)
        drawItem(item);
    for (const DrawItem& item : list.transparent)
        drawItem(item);
    DepthMask(GL_TRUE);
    Disable(GL_BLEND);
}

void GlRenderer::use(GLuint program) {
    if (current_ != program) {
        UseProgram(program);
        current_ = program;
    }
}

void GlRenderer::drawItem(const DrawItem& item) {
    const Material& m = *item.material;
    GpuMesh& gpu = meshes_.get(item.mesh);
    if (gpu.indexCount == 0)
        return;
    setBlend(m.blend);
    if (m.doubleSided)
        Disable(GL_CULL_FACE);
    else
        Enable(GL_CULL_FACE);
    BindTexture(GL_TEXTURE_2D, textures_.get(m.texture));
    const float cutoff = m.blend == BlendMode::Cutout ? m.alphaCutoff : -1.0f;
    if (m.lit) {
        use(surface_.get());
        // Normals need the inverse transpose under uneven scale. With x doubled, a slope along (1,
        // -1, 0) becomes (2, -1, 0); its normal (1, 1, 0) becomes (0.5, 1, 0), still
        // perpendicular, while the model matrix would give (2, 1, 0), which is not.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
        UniformMatrix4fv(su_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        UniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        Uniform4f(su_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                  m.textureOffset.y);
        Uniform4fv(su_.color, 1, glm::value_ptr(m.color));
        Uniform3f(su_.emission, m.emission.r, m.emission.g, m.emission.b);
        Uniform1f(su_.specular, m.specular);
        Uniform1f(su_.shininess, m.shininess);
        Uniform1f(su_.metallic, m.metallic);
        Uniform1f(su_.alphaCutoff, cutoff);
        Uniform1f(su_.receiveShadows, item.receiveShadows ? 1.0f : 0.0f);
    } else {
        use(unlit_.get());
        UniformMatrix4fv(uu_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        Uniform4f(uu_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                  m.textureOffset.y);
        Uniform4fv(uu_.color, 1, glm::value_ptr(m.color));
        Uniform3f(uu_.emission, m.emission.r, m.emission.g, m.emission.b);
        Uniform1f(uu_.alphaCutoff, cutoff);
    }
    BindVertexArray(gpu.vao.get());
    DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlRenderer::drawLines(const RenderList& list) {
    if (list.lineIndices.empty())
        return;
    // Lines arrive as triangles. Nearer surfaces hide them, but they write no depth themselves,
    // and culling is off so that their winding does not matter.
    Enable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    setBlend(BlendMode::Transparent);
    UseProgram(line_.get());
    UniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    // Bound before the index upload, because GL_ELEMENT_ARRAY_BUFFER refers to the index buffer of
    // the bound vertex array. The vertex buffer has to be bound by hand.
    BindVertexArray(lineVao_.get());
    BindBuffer(GL_ARRAY_BUFFER, lineVertices_.get());
    writeBuffer(GL_ARRAY_BUFFER, lineVertexCapacity_, list.lineVertices.size(), sizeof(LineVertex),
                list.lineVertices.data(), true);
    writeBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIndexCapacity_, list.lineIndices.size(),
                sizeof(std::uint32_t), list.lineIndices.data(), true);
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.lineIndices.size()), GL_UNSIGNED_INT,
                 nullptr);
    ++drawCalls_;
    DepthMask(GL_TRUE);
    Disable(GL_BLEND);
}

void GlRenderer::drawOverlay(const DrawList2D& overlay, glm::ivec2 viewport) {
    if (overlay.commands().empty())
        return;
    Disable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    Enable(GL_BLEND);
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(overlay_.get());
    Uniform2f(overlayScreen_, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    Uniform1i(overlayTexture_, 0);
    ActiveTexture(GL_TEXTURE0);
    BindVertexArray(overlayVao_.get());
    BindBuffer(GL_ARRAY_BUFFER, overlayVertices_.get());
    writeBuffer(GL_ARRAY_BUFFER, overlayVertexCapacity_, overlay.vertices().size(),
                sizeof(DrawVertex2D), overlay.vertices().data(), true);
    writeBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndexCapacity_, overlay.indices().size(),
                sizeof(unsigned), overlay.indices().data(), true);
    for (const DrawCommand2D& c : overlay.commands()) {
        if (c.indexCount == 0)
            continue;
        // A clip without area means no clipping, so the test has to be switched off again after a
        // clipped command. Scissor counts from the bottom-left like DrawList2D, so y needs no
        // flip; fractions are cut, x 10.6 to 10.
        if (c.clipRect.z > 0.0f && c.clipRect.w > 0.0f) {
            Enable(GL_SCISSOR_TEST);
            Scissor(static_cast<GLint>(c.clipRect.x), static_cast<GLint>(c.clipRect.y),
                    static_cast<GLsizei>(c.clipRect.z), static_cast<GLsizei>(c.clipRect.w));
        } else {
            Disable(GL_SCISSOR_TEST);
        }
        BindTexture(GL_TEXTURE_2D, textures_.get(c.texture));
        Uniform1f(overlayAlphaTexture_, c.alphaTexture ? 1.0f : 0.0f);
        // The last argument is a byte offset into the bound index buffer in the form of a pointer:
        // with four-byte indices, firstIndex 6 starts at byte 24.
        DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(c.firstIndex) * sizeof(unsigned)));
        ++drawCalls_;
    }
    Disable(GL_SCISSOR_TEST);
    Disable(GL_BLEND);
}

Image GlRenderer::readPixels(glm::ivec2 viewport) const {
    Image image;
    image.width = viewport.x;
    image.height = viewport.y;
    image.rgba.resize(static_cast<size_t>(viewport.x) * viewport.y * 4);
    std::vector<std::uint8_t> raw(image.rgba.size());
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadPixels(0, 0, viewport.x, viewport.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom; images here start at the top.
    const size_t row = static_cast<size_t>(viewport.x) * 4;
    // For a height of 720, row 0 of the image comes from raw row 719 and row 719 from raw row 0.
    for (int y = 0; y < viewport.y; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(viewport.y - 1 - y) * row], row);
    // The framebuffer's alpha is a leftover of clearing and blending, so every fourth byte (3, 7,
    // 11 and so on) is set opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine::gl
