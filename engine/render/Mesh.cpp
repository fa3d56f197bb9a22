/*
 * Keeps a mesh's identity and change counter apart from its data. Construction and copying take a
 * fresh id, while assignment keeps the id and raises the version. Recalculating normals does not
 * raise the version, so markChanged has to follow it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

namespace {
unsigned long long nextMeshId() {
    static unsigned long long next = 1;
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

// A copy is a new mesh to the GPU cache: it gets its own id.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), dynamic(other.dynamic), id_(nextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    vertices = other.vertices;
    indices = other.indices;
    dynamic = other.dynamic;
    markChanged();
    return *this;
}

void Mesh::markChanged() {
    ++version_;
}

void Mesh::recalculateNormals() {
    for (MeshVertex& v : vertices)
        v.normal = glm::vec3(0.0f);
    // The cross product is as long as twice the triangle's area, which gives the weighting; an
    // incomplete last triple is skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex& a = vertices[indices[i]];
        MeshVertex& b = vertices[indices[i + 1]];
        MeshVertex& c = vertices[indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : vertices) {
        const float len = glm::length(v.normal);
        // Vertices without a usable triangle sum to about zero and get +y, avoiding a division by
        // zero.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0, 1, 0);
    }
}

float Mesh::boundingRadius() const {
    float r2 = 0.0f;
    for (const MeshVertex& v : vertices)
        r2 = std::max(r2, glm::dot(v.position, v.position));
    return std::sqrt(r2);
}

}  // namespace engine
