/*
 * Builds each primitive from a table of parameterised cases and reads its vertex and index arrays
 * directly: triangles must wind towards their normals, normals must be unit length and the bounds
 * must match the table. Two separate tests cover what a size check can't see. One looks up sphere
 * vertices by texture coordinate to pin down which way the image faces, the other feeds particles
 * to a cloth tube and checks its seam and its version counter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/render/ClothMesh.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    // Bounds are tested as -h to +h on each axis, so a mesh of the right size that is off centre
    // fails too. A flat axis has 0 here.
    glm::vec3 halfExtent;  // expected bounding box half size
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, FacesAreWoundTowardsTheirNormals) {
    const auto mesh = GetParam().make();
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        // at() throws on an index past the vertex array, so a bad index fails the test instead of
        // reading stray memory.
        const MeshVertex& a = mesh->vertices.at(mesh->indices[i]);
        const MeshVertex& b = mesh->vertices.at(mesh->indices[i + 1]);
        const MeshVertex& c = mesh->vertices.at(mesh->indices[i + 2]);
        // Points to the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0), (0,1,0)
        // give (0,0,1).
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The length is twice the triangle's area. With no area there is no direction to compare,
        // and a dot product of 0 would fail the check below.
        if (glm::length(n) < 1e-9f)
            continue;  // pole triangles of a sphere collapse
        // Only the sign counts, so neither the cross product nor the summed corner normals need
        // normalising.
        EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f)
            << GetParam().name << " triangle " << i / 3;
        ++checked;
    }
    // Without this, a mesh made up of nothing but collapsed triangles would pass.
    EXPECT_GT(checked, 0);
}

TEST_P(PrimitiveTest, NormalsAreUnitAndExtentsMatch) {
    const auto mesh = GetParam().make();
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << GetParam().name;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 h = GetParam().halfExtent;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], h[axis], 1e-3f) << GetParam().name << " axis " << axis;
        EXPECT_NEAR(lo[axis], -h[axis], 1e-3f) << GetParam().name << " axis " << axis;
    }
}

// The torus reaches 0.55 + 0.04 = 0.59 in x and z but only 0.04 in y. The last lambda turns the
// case name into part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    testing::Values(
        PrimitiveCase{
            "sphere", [] { return MeshFactory::sphere(0.28f, 32, 16); }, {0.28f, 0.28f, 0.28f}},
        PrimitiveCase{"box",
                      [] {
                          return MeshFactory::box({1.8f, 1.2f, 0.12f});
                      },
                      {0.9f, 0.6f, 0.06f}},
        PrimitiveCase{
            "cylinder", [] { return MeshFactory::cylinder(0.1f, 3.0f, 16); }, {0.1f, 1.5f, 0.1f}},
        PrimitiveCase{"torus",
                      [] { return MeshFactory::torus(0.55f, 0.04f, 48, 12); },
                      {0.59f, 0.04f, 0.59f}},
        PrimitiveCase{"plane",
                      [] {
                          return MeshFactory::plane(2.0f, 4.0f, {2, 4}, 3, 5);
                      },
                      {1.0f, 0.0f, 2.0f}},
        PrimitiveCase{"quad", [] { return MeshFactory::quad(3.0f, 1.0f); }, {1.5f, 0.5f, 0.0f}}),
    [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

// A ball skin is one equirectangular image: u = 0.25 faces +z, u = 0.75 the camera (-z), the
// top row is the north pole, and the image is not mirrored when seen from outside.
TEST(SphereTest, EquirectangularSkinIsNotMirrored) {
    const auto mesh = MeshFactory::sphere(1.0f, 32, 16);
    const auto at = [&](float u, float v) -> const MeshVertex* {
        for (const MeshVertex& m : mesh->vertices)
            if (std::abs(m.uv.x - u) < 1e-6f && std::abs(m.uv.y - v) < 1e-6f)
                return &m;
        return nullptr;
    };
    for (const MeshVertex& v : mesh->vertices) {
        if (v.uv.y == 0.0f) {
            EXPECT_NEAR(v.position.y, 1.0f, 1e-6f);
        }
        EXPECT_NEAR(glm::length(v.position), 1.0f, 1e-5f);
    }
    // With 32 columns and 16 rows, u = 0.25 is column 8, u = 0.75 is column 24 and v = 0.5 is row
    // 8, so the lookups land on real vertices.
    const MeshVertex* back = at(0.25f, 0.5f);
    const MeshVertex* front = at(0.75f, 0.5f);
    const MeshVertex* rightOfFront = at(0.75f + 1.0f / 32, 0.5f);
    ASSERT_TRUE(back && front && rightOfFront);
    EXPECT_NEAR(back->position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(front->position.z, -1.0f, 1e-5f);
    // Seen from the camera at -z looking along +z, +x is to the right.
    EXPECT_GT(rightOfFront->position.x, front->position.x);
}

TEST(ClothMeshTest, FollowsParticlesAndRejectsAWrongCount) {
    ClothMesh cloth(4, 3, true);
    const auto& mesh = *cloth.mesh();
    // The seam column is duplicated: five mesh columns for four particle columns.
    ASSERT_EQ(mesh.vertices.size(), 15u);
    std::vector<glm::vec3> particles;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Particles go row by row, with column 0 at (0, y, 1) and column 1, a quarter turn on,
            // at (-1, y, 0).
            const float a = glm::two_pi<float>() * col / 4;
            particles.push_back({-std::sin(a), -0.2f * row, std::cos(a)});
        }
    const unsigned before = mesh.version();
    ASSERT_TRUE(cloth.update(particles));
    EXPECT_GT(mesh.version(), before);
    for (int row = 0; row < 3; ++row) {
        // Rows are five vertices apart in the mesh, not four. Positions and normals must be
        // exactly equal across the seam, or a gap or shading crease would show; only u differs.
        const MeshVertex& first = mesh.vertices[row * 5];
        const MeshVertex& seam = mesh.vertices[row * 5 + 4];
        EXPECT_EQ(first.position, seam.position);
        EXPECT_EQ(first.normal, seam.normal);
        EXPECT_FLOAT_EQ(seam.uv.x, 1.0f);
        EXPECT_FLOAT_EQ(first.uv.x, 0.0f);
        // A tube's normals point outwards (or consistently inwards): never along the axis.
        EXPECT_NEAR(
            std::abs(glm::dot(first.normal, glm::normalize(first.position * glm::vec3(1, 0, 1)))),
            1.0f, 1e-3f);
    }
    const unsigned after = mesh.version();
    // Eleven particles no longer fill 4 x 3, so the update must refuse and leave the version as it
    // was.
    particles.pop_back();
    EXPECT_FALSE(cloth.update(particles));
    EXPECT_EQ(mesh.version(), after);
}

}  // namespace
