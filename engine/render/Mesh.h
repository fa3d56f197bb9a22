#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};  // v = 0 is the top row of a texture image
};

// Triangles on the CPU. A GL backend uploads a mesh on first use and again whenever `version`
// changes, keyed by `id`, so a cloth can rewrite its vertices every frame.
//
// Winding: seen from the side a face's normal points to, a triangle (a, b, c) has
// cross(b - a, c - a) along that normal; in this left-handed world that is clockwise on screen.
class Mesh {
  public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // A hint for the GPU upload: rewritten often (a cloth), so stream it.
    bool dynamic = false;

    unsigned long long id() const { return id_; }
    unsigned version() const { return version_; }
    // Call after changing vertices or indices.
    void markChanged();

    // Area-weighted smooth normals from the triangles (vertices shared by index).
    void recalculateNormals();
    size_t triangleCount() const { return indices.size() / 3; }
    // Radius of the sphere around the local origin that holds every vertex.
    float boundingRadius() const;

  private:
    unsigned long long id_;
    unsigned version_ = 1;
};

}  // namespace engine
