#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The visible surface of a particle grid (the hoop net): the particles move every frame and
// the mesh follows. Particles are in row-major order, `columns` per row; with `wrapColumns` the
// last column joins the first (a tube). The seam column is duplicated in the mesh so that the
// texture runs on across it instead of folding back.
class ClothMesh {
  public:
    ClothMesh(int columns, int rows, bool wrapColumns, glm::vec2 uvRepeat = {1, 1});

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    // Copies `particles` (columns x rows, in the mesh's local space) and recomputes the normals.
    // A list of the wrong size is ignored, so a half-built cloth cannot corrupt the mesh.
    bool update(const std::vector<glm::vec3>& particles);

  private:
    int meshColumns() const { return wrap_ ? columns_ + 1 : columns_; }

    int columns_, rows_;
    bool wrap_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::vec3> normals_;  // per particle
};

}  // namespace engine
