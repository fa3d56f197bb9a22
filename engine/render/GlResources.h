#pragma once
// GPU-side objects of the GL renderer: RAII handles and the upload caches that follow the CPU
// meshes and textures by id and version. Internal to engine/render.
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

template <typename Deleter>
class Handle {
  public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint get() const { return id_; }
    void reset() {
        if (id_)
            Deleter{}(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

struct BufferDeleter {
    void operator()(GLuint id) const { DeleteBuffers(1, &id); }
};
struct VertexArrayDeleter {
    void operator()(GLuint id) const { DeleteVertexArrays(1, &id); }
};
struct TextureDeleter {
    void operator()(GLuint id) const { DeleteTextures(1, &id); }
};
struct ProgramDeleter {
    void operator()(GLuint id) const { DeleteProgram(id); }
};
struct ShaderDeleter {
    void operator()(GLuint id) const { DeleteShader(id); }
};

struct FramebufferDeleter {
    void operator()(GLuint id) const { DeleteFramebuffers(1, &id); }
};
struct RenderbufferDeleter {
    void operator()(GLuint id) const { DeleteRenderbuffers(1, &id); }
};

using Buffer = Handle<BufferDeleter>;
using Framebuffer = Handle<FramebufferDeleter>;
using Renderbuffer = Handle<RenderbufferDeleter>;
using VertexArray = Handle<VertexArrayDeleter>;
using TextureObject = Handle<TextureDeleter>;
using Program = Handle<ProgramDeleter>;
using Shader = Handle<ShaderDeleter>;

Buffer makeBuffer();
VertexArray makeVertexArray();
TextureObject makeTexture();

// Writes `count` elements to the buffer bound at `target`, growing it when needed (doubling for
// dynamic data, so a buffer that grows a little each frame does not reallocate every frame).
void writeBuffer(GLenum target, size_t& capacity, size_t count, size_t elementSize,
                 const void* data, bool dynamic);

// A mesh on the GPU: vertex array with position (0), normal (1) and uv (2).
struct GpuMesh {
    VertexArray vao;
    Buffer vertices, indices;
    size_t vertexCapacity = 0, indexCapacity = 0;  // in elements
    GLsizei indexCount = 0;
    unsigned version = 0;
    std::weak_ptr<Mesh> source;
};

class MeshCache {
  public:
    // Uploads the mesh if it is new or changed since the last upload.
    GpuMesh& get(const std::shared_ptr<Mesh>& mesh);
    // Frees the GPU copies of meshes that no longer exist.
    void collect();
    size_t size() const { return meshes_.size(); }

  private:
    std::unordered_map<unsigned long long, GpuMesh> meshes_;
};

class TextureCache {
  public:
    // The GL texture of `texture`, uploaded on first use and after each change; a 1x1 white
    // texture for null.
    GLuint get(const std::shared_ptr<Texture>& texture);
    void collect();
    // Bilinear filtering within the nearest mipmap level instead of trilinear: on a software
    // renderer it halves the cost of a textured pixel, at the price of faint mip seams.
    void setCheapFiltering(bool cheap) { cheap_ = cheap; }

  private:
    struct Entry {
        TextureObject object;
        unsigned version = 0;
        bool repeat = false, smooth = true, mipmaps = true;
        std::weak_ptr<Texture> source;
    };
    std::unordered_map<unsigned long long, Entry> textures_;
    TextureObject white_;
    bool cheap_ = false;
};

}  // namespace engine::gl
