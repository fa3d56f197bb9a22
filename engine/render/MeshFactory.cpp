/*
 * Builds primitive meshes by handing a function of (u, v) to a patch builder, which samples it on
 * a grid, writes the texture coordinates and adds two triangles per cell. A box joins six patches,
 * and a capped cylinder adds two discs to its side. The surface functions must supply outward
 * normals, because the winding is chosen from them and not from the grid's direction. Segment
 * counts given by callers are raised to a minimum first, since the grid code divides by them.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Appends a triangle wound so that cross(b - a, c - a) points along `facing` (see Mesh.h).
void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                 const glm::vec3& facing) {
    const glm::vec3& pa = mesh.vertices[a].position;
    const glm::vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // Swapping two corners reverses the cross product. A zero-area triangle gives a dot product of
    // 0 and is kept in the order given.
    if (glm::dot(n, facing) < 0.0f)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A (columns + 1) x (rows + 1) patch from a surface function of (u, v) in [0, 1]; the two
// triangles of each cell face the average normal of their corners.
using Surface = std::function<MeshVertex(float u, float v)>;
void addPatch(Mesh& mesh, int columns, int rows, const Surface& surface) {
    // Offsets the new indices past vertices already in the mesh, so several patches can share one
    // mesh.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float u = static_cast<float>(i) / columns;
            const float v = static_cast<float>(j) / rows;
            MeshVertex vertex = surface(u, v);
            // Replaces any uv the surface function returned, which is why those functions leave it
            // empty.
            vertex.uv = {u, v};
            mesh.vertices.push_back(vertex);
        }
    // Row-major index of a grid corner: with 2 columns, at(1, 1) is base + 1 * 3 + 1 = base + 4.
    const auto at = [&](int i, int j) {
        return base + static_cast<std::uint32_t>(j * (columns + 1) + i);
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const std::uint32_t tl = at(i, j), tr = at(i + 1, j), br = at(i + 1, j + 1),
                                bl = at(i, j + 1);
            const glm::vec3 facing = mesh.vertices[tl].normal + mesh.vertices[tr].normal +
                                     mesh.vertices[br].normal + mesh.vertices[bl].normal;
            addTriangle(mesh, tl, tr, br, facing);
            addTriangle(mesh, tl, br, bl, facing);
        }
}

// The horizontal direction at longitude `u` (0..1): u = 0.25 looks along +z and u = 0.75
// along -z (towards the camera), and u grows to the right as the surface is seen from outside.
glm::vec3 around(float u) {
    const float phi = u * kTwoPi;
    return {std::cos(phi), 0.0f, std::sin(phi)};
}

// Appends a fan with its own vertices, so the flat cap normal does not blend with the cylinder's
// side normals and the rim stays a hard edge.
void addDisc(Mesh& mesh, float radius, float y, int segments, bool up) {
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    // The last rim point repeats the first, so centre + 2 + i below stays in range for the final
    // segment.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 d = around(static_cast<float>(i) / segments);
        mesh.vertices.push_back(
            {{d.x * radius, y, d.z * radius}, normal, {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f}});
    }
    for (int i = 0; i < segments; ++i)
        addTriangle(mesh, centre, centre + 1 + i, centre + 2 + i, normal);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::sphere(float radius, int longitudeSegments,
                                          int latitudeSegments) {
    auto mesh = std::make_shared<Mesh>();
    longitudeSegments = std::max(3, longitudeSegments);
    latitudeSegments = std::max(2, latitudeSegments);
    // The first and last columns coincide in space but carry u = 0 and u = 1, so the texture does
    // not run backwards across the seam. At each pole a whole row of vertices meets in one point,
    // leaving one triangle of each cell there with practically no area.
    addPatch(*mesh, longitudeSegments, latitudeSegments, [&](float u, float v) {
        const float theta = v * glm::pi<float>();
        const glm::vec3 n = around(u) * std::sin(theta) + glm::vec3(0, std::cos(theta), 0);
        return MeshVertex{n * radius, n, {}};
    });
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 normal, up;
    };
    // The up vector decides which edge gets the top of the texture; it must be perpendicular to
    // the normal for the cross product below to have unit length.
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                          {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Seen from outside the face, "right" is cross(normal, up) in this left-handed world.
        const glm::vec3 right = glm::cross(f.normal, f.up);
        addPatch(*mesh, 1, 1, [&](float u, float v) {
            // A corner of the cube from -1 to 1, scaled by the half size: for size (2, 4, 6),
            // corner (1, 1, -1) lands at (1, 2, -3).
            const glm::vec3 local = f.normal + right * (u * 2.0f - 1.0f) + f.up * (1.0f - v * 2.0f);
            return MeshVertex{local * h, f.normal, {}};
        });
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::cylinder(float radius, float height, int segments, bool caps) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    const float half = height * 0.5f;
    // One row is enough because the side is straight; v = 0 is the top edge.
    addPatch(*mesh, segments, 1, [&](float u, float v) {
        const glm::vec3 n = around(u);
        return MeshVertex{n * radius + glm::vec3(0, half - v * height, 0), n, {}};
    });
    if (caps) {
        addDisc(*mesh, radius, half, segments, true);
        addDisc(*mesh, radius, -half, segments, false);
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::torus(float majorRadius, float minorRadius, int majorSegments,
                                         int minorSegments) {
    auto mesh = std::make_shared<Mesh>();
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    addPatch(*mesh, majorSegments, minorSegments, [&](float u, float v) {
        const glm::vec3 out = around(u);
        const float beta = v * kTwoPi;
        // Goes round the tube from its outer side over the top: with radii 1 and 0.2, v = 0 lies
        // 1.2 from the axis and v = 0.5 lies 0.8 from it.
        const glm::vec3 n = out * std::cos(beta) + glm::vec3(0, std::sin(beta), 0);
        return MeshVertex{out * majorRadius + n * minorRadius, n, {}};
    });
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::plane(float width, float depth, glm::vec2 uvRepeat,
                                         int segmentsX, int segmentsZ) {
    auto mesh = std::make_shared<Mesh>();
    addPatch(*mesh, std::max(1, segmentsX), std::max(1, segmentsZ), [&](float u, float v) {
        return MeshVertex{{(u - 0.5f) * width, 0.0f, (0.5f - v) * depth}, {0, 1, 0}, {}};
    });
    // Done after the patch is built, because addPatch writes uv from 0 to 1 itself.
    for (MeshVertex& v : mesh->vertices)
        v.uv *= uvRepeat;
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    addPatch(*mesh, 1, 1, [&](float u, float v) {
        return MeshVertex{{(u - 0.5f) * width, (0.5f - v) * height, 0.0f}, {0, 0, -1}, {}};
    });
    return mesh;
}

}  // namespace engine
