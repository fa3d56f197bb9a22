/*
 * Turns a list of points into a ribbon of triangles that faces the eye, with optional round caps.
 * buildGeometry() appends to the caller's vectors, so several lines can share one pair of buffers,
 * and its result holds for one eye position only. Instances add themselves to a shared list of raw
 * pointers in awake() and leave it in onDestroy().
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

std::vector<LineRenderer*>& registry() {
    static std::vector<LineRenderer*> list;
    return list;
}

// Any unit vector perpendicular to `v`.
glm::vec3 perpendicular(const glm::vec3& v) {
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

}  // namespace

// Existing points are kept, new ones start at the origin, and a negative count empties the line.
void LineRenderer::setPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::setPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::buildGeometry(const glm::vec3& eye, std::vector<LineVertex>& vertices,
                                 std::vector<std::uint32_t>& indices) const {
    const size_t n = positions_.size();
    if (n < 2)
        return;
    std::vector<glm::vec3> points(positions_);
    if (!useWorldSpace) {
        const glm::mat4 m = transform().localToWorldMatrix();
        for (glm::vec3& p : points)
            p = glm::vec3(m * glm::vec4(p, 1.0f));
    }
    std::vector<float> along(n, 0.0f);  // cumulative length
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();
    const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);

    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The small offset keeps the vector from being zero when the first two points coincide.
    glm::vec3 lastSide = perpendicular(points[1] - points[0] + glm::vec3(1e-6f));
    std::vector<glm::vec3> sides(n);
    std::vector<float> halfWidths(n);
    std::vector<glm::vec4> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points use the direction between their two neighbours, which smooths the corners;
        // the end points use their only segment.
        const glm::vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const glm::vec3 toEye = eye - points[i];
        glm::vec3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        // Looking straight down the line: keep the previous side so the strip does not flip.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        // Width and colour follow length, not index: points at 0, 1 and 4 along a line get t = 0,
        // 0.25 and 1. If all points coincide, the index is used to avoid dividing by zero.
        const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / (n - 1);
        sides[i] = side;
        halfWidths[i] = 0.5f * glm::mix(startWidth, endWidth, t);
        colors[i] = glm::mix(startColor, endColor, t) * tint;
        vertices.push_back({points[i] - side * halfWidths[i], colors[i]});
        vertices.push_back({points[i] + side * halfWidths[i], colors[i]});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // Each point has two vertices, minus side first. With base 10 and i = 1, a is 12 and the
        // triangles are 12, 13, 15 and 12, 15, 14.
        const std::uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    if (numCapVertices <= 0)
        return;
    // Half discs at both ends, fanned from the end point, bulging away from the line.
    for (size_t end : {size_t{0}, n - 1}) {
        const glm::vec3 outward =
            glm::normalize(end == 0 ? points[0] - points[1] : points[n - 1] - points[n - 2]);
        const auto centre = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({points[end], colors[end]});
        const std::uint32_t first = base + 2 * static_cast<std::uint32_t>(end);
        std::uint32_t previous = first;  // the strip's "minus side" vertex
        for (int k = 1; k <= numCapVertices; ++k) {
            // The arc is split evenly between the strip's own two edge vertices: 3 cap vertices
            // stand at 45, 90 and 135 degrees and make 4 triangles. The two caps wind in opposite
            // directions, so face culling would drop one of them.
            const float a = glm::pi<float>() * k / (numCapVertices + 1);
            const glm::vec3 dir = -sides[end] * std::cos(a) + outward * std::sin(a);
            const auto index = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({points[end] + dir * halfWidths[end], colors[end]});
            indices.insert(indices.end(), {centre, previous, index});
            previous = index;
        }
        // Closes the fan on the strip's plus side vertex, leaving no gap.
        indices.insert(indices.end(), {centre, previous, first + 1});
    }
}

const std::vector<LineRenderer*>& LineRenderer::all() {
    return registry();
}

void LineRenderer::awake() {
    registry().push_back(this);
}

void LineRenderer::onDestroy() {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
