/*
 * Creates GL objects and keeps GPU copies of meshes and textures in step with their CPU originals.
 * Both caches find an entry by the asset's id, compare its stored version with the current one and
 * upload again only when they differ. Entries hold weak pointers, so they never keep an asset
 * alive; collect() drops those whose asset is gone, and the handles then delete the GL objects.
 * Everything here, including that deletion, needs the GL context to be current.
 */
#include "engine/render/GlResources.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

Buffer makeBuffer() {
    GLuint id = 0;
    GenBuffers(1, &id);
    return Buffer(id);
}

VertexArray makeVertexArray() {
    GLuint id = 0;
    GenVertexArrays(1, &id);
    return VertexArray(id);
}

TextureObject makeTexture() {
    GLuint id = 0;
    GenTextures(1, &id);
    return TextureObject(id);
}

// The capacity counts elements and must belong to the buffer bound at `target`. With a capacity of
// 100 and a count of 101, dynamic data gets max(101, 200) = 200 elements and static data exactly
// 101. BufferData replaces the storage but keeps the buffer's name, so vertex arrays that refer to
// it stay valid.
void writeBuffer(GLenum target, size_t& capacity, size_t count, size_t elementSize,
                 const void* data, bool dynamic) {
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (count > capacity || capacity == 0) {
        capacity = std::max<size_t>(count, dynamic ? capacity * 2 : 0);
        BufferData(target, static_cast<GLsizeiptr>(capacity * elementSize), nullptr, usage);
    }
    if (count > 0)
        BufferSubData(target, 0, static_cast<GLsizeiptr>(count * elementSize), data);
}

// The reference stays valid while other meshes are added, since an unordered_map does not move its
// elements, but ends when collect() erases the entry.
GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    // The vertex array is tested too because a new entry starts at version 0, which a mesh could
    // also have.
    if (gpu.vao.get() && gpu.version == mesh->version())
        return gpu;
    const bool fresh = !gpu.vao.get();
    if (fresh) {
        gpu.vao = makeVertexArray();
        gpu.vertices = makeBuffer();
        gpu.indices = makeBuffer();
        gpu.source = mesh;
    }
    // The element buffer binding is stored in the bound vertex array, so this one must be bound
    // before the index buffer is.
    BindVertexArray(gpu.vao.get());
    BindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    writeBuffer(GL_ARRAY_BUFFER, gpu.vertexCapacity, mesh->vertices.size(), sizeof(MeshVertex),
                mesh->vertices.data(), mesh->dynamic);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    writeBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexCapacity, mesh->indices.size(),
                sizeof(std::uint32_t), mesh->indices.data(), mesh->dynamic);
    // Attribute pointers remember the buffer bound at GL_ARRAY_BUFFER, so setting them once per
    // vertex array is enough.
    if (fresh) {
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        EnableVertexAttribArray(0);
        VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        EnableVertexAttribArray(1);
        VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        EnableVertexAttribArray(2);
        VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    }
    // Unbinding keeps later element buffer binds from changing this mesh's vertex array.
    BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    gpu.version = mesh->version();
    return gpu;
}

void MeshCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second.source.expired() ? meshes_.erase(it) : std::next(it);
}

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
    // An empty image is treated like null. White leaves the material colour unchanged when the
    // shader multiplies the two.
    if (!texture || texture->image().empty()) {
        if (!white_.get()) {
            white_ = makeTexture();
            const unsigned char pixel[4] = {255, 255, 255, 255};
            BindTexture(GL_TEXTURE_2D, white_.get());
            TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return white_.get();
    }
    Entry& e = textures_[texture->id()];
    const bool stale = !e.object.get() || e.version != texture->version();
    // A change of sampling alone updates the texture parameters without sending the pixels again.
    const bool sampling =
        e.repeat != texture->repeat || e.smooth != texture->smooth || e.mipmaps != texture->mipmaps;
    if (!stale && !sampling)
        return e.object.get();
    if (!e.object.get()) {
        e.object = makeTexture();
        e.source = texture;
    }
    BindTexture(GL_TEXTURE_2D, e.object.get());
    if (stale) {
        const Image& image = texture->image();
        PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 of the image lands at t = 0, so v = 0 samples the image's top row.
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.rgba.data());
        if (texture->mipmaps)
            GenerateMipmap(GL_TEXTURE_2D);
    } else if (texture->mipmaps && !e.mipmaps) {
        // Mipmaps were switched on for unchanged pixels: without the smaller levels, a mipmap
        // filter would leave the texture incomplete.
        GenerateMipmap(GL_TEXTURE_2D);
    }
    const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // `cheap_` is read only here, so a change reaches an existing texture at its next upload or
    // sampling change.
    const GLint minify =
        texture->smooth
            ? (texture->mipmaps ? (cheap_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                : GL_LINEAR)
            : (texture->mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
    // Recorded last, because the mipmap test above needs the previous settings.
    e.version = texture->version();
    e.repeat = texture->repeat;
    e.smooth = texture->smooth;
    e.mipmaps = texture->mipmaps;
    return e.object.get();
}

void TextureCache::collect() {
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.source.expired() ? textures_.erase(it) : std::next(it);
}

}  // namespace engine::gl
