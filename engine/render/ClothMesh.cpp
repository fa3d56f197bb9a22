/*
 * Keeps a triangle mesh in step with a grid of moving particles. The constructor fixes the vertex
 * count, texture coordinates and triangles once; update then rewrites only positions and normals,
 * so the grid size cannot change later. With wrapping the mesh has one column more than the grid,
 * and both end columns read the same particles.
 */
#include "engine/render/ClothMesh.h"

#include <algorithm>

namespace engine {

// Sizes are raised to at least 2 x 2, so there is a cell to draw and the divisions by cols - 1 and
// rows_ - 1 below are never by zero.
ClothMesh::ClothMesh(int columns, int rows, bool wrapColumns, glm::vec2 uvRepeat)
    : columns_(std::max(2, columns)),
      rows_(std::max(2, rows)),
      wrap_(wrapColumns),
      mesh_(std::make_shared<Mesh>()),
      normals_(static_cast<size_t>(columns_) * rows_, glm::vec3(0, 0, -1)) {
    mesh_->dynamic = true;
    const int cols = meshColumns();
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols; ++i)
            mesh_->vertices.push_back({{0, 0, 0},
                                       {0, 0, -1},
                                       {uvRepeat.x * static_cast<float>(i) / (cols - 1),
                                        uvRepeat.y * static_cast<float>(j) / (rows_ - 1)}});
    for (int j = 0; j + 1 < rows_; ++j)
        for (int i = 0; i + 1 < cols; ++i) {
            const auto at = [&](int c, int r) { return static_cast<std::uint32_t>(r * cols + c); };
            mesh_->indices.insert(mesh_->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1),
                                                         at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}

bool ClothMesh::update(const std::vector<glm::vec3>& particles) {
    if (particles.size() != normals_.size())
        return false;
    // Normals on the particle grid itself, so both sides of the seam share theirs.
    std::fill(normals_.begin(), normals_.end(), glm::vec3(0.0f));
    const int cells = wrap_ ? columns_ : columns_ - 1;
    // Wraps the column: with 12 columns, column 12 is column 0 again. Without wrapping c stays
    // below columns_ and is unchanged.
    const auto index = [&](int c, int r) {
        return static_cast<size_t>(r * columns_ + c % columns_);
    };
    for (int j = 0; j + 1 < rows_; ++j)
        for (int i = 0; i < cells; ++i) {
            const size_t tl = index(i, j), tr = index(i + 1, j), br = index(i + 1, j + 1),
                         bl = index(i, j + 1);
            // Each cross product is as long as twice its triangle's area, so larger triangles
            // weigh more in the summed normal.
            const glm::vec3 n =
                glm::cross(particles[tr] - particles[tl], particles[br] - particles[tl]) +
                glm::cross(particles[br] - particles[tl], particles[bl] - particles[tl]);
            normals_[tl] += n;
            normals_[tr] += n;
            normals_[br] += n;
            normals_[bl] += n;
        }
    const int cols = meshColumns();
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols; ++i) {
            const size_t p = index(i, j);
            const float len = glm::length(normals_[p]);
            MeshVertex& v = mesh_->vertices[static_cast<size_t>(j * cols + i)];
            v.position = particles[p];
            // A collapsed patch sums to about zero, and dividing by that length would give no
            // usable direction.
            v.normal = len > 1e-12f ? normals_[p] / len : glm::vec3(0, 0, -1);
        }
    mesh_->markChanged();
    return true;
}

}  // namespace engine
