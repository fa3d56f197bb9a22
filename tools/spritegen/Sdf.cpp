/*
 * Builds shapes as functions that return the signed distance from a pixel to an edge: negative
 * inside, zero on the edge, positive outside. Basic shapes compute it directly, while the
 * combining functions wrap other shapes and call them for each point. The lambdas capture by
 * value, so a shape owns its inputs and can outlive the call that made it.
 */
#include "Sdf.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace spritegen::sdf {

namespace {

glm::vec2 rotated(glm::vec2 v, float degrees) {
    float c = std::cos(glm::radians(degrees));
    float s = std::sin(glm::radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // The lower bound on the divisor covers a == b, where the result is the distance to that
    // single point.
    float h = glm::clamp(glm::dot(pa, ba) / std::max(1e-9f, glm::dot(ba, ba)), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

}  // namespace

glm::vec2 polar(glm::vec2 centre, float radius, float angle) {
    return centre +
           radius * glm::vec2(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
}

Shape circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape ellipse(glm::vec2 centre, glm::vec2 radii, float angle) {
    return [=](glm::vec2 p) {
        glm::vec2 q = rotated(p - centre, -angle);
        float k0 = glm::length(q / radii);
        float k1 = glm::length(q / (radii * radii));
        // Dividing by the gradient term k1 turns the scaled radius into pixels. With radii (4, 2)
        // the point (6, 0) has k0 = 1.5 and k1 = 0.375, which gives 2. At the centre both are 0,
        // hence the separate case.
        return k1 > 1e-6f ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, radii.y);
    };
}

Shape box(glm::vec2 centre, glm::vec2 half, float r, float angle) {
    return [=](glm::vec2 p) {
        // `half` includes the rounding: the core shrinks by `r` and the last term grows it back,
        // so a larger radius does not widen the box.
        glm::vec2 q = glm::abs(rotated(p - centre, -angle)) - half + glm::vec2(r);
        return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

Shape segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return [=](glm::vec2 p) { return segmentDistance(p, a, b) - halfWidth; };
}

Shape polyline(std::vector<glm::vec2> points, float halfWidth) {
    return [=](glm::vec2 p) {
        // With fewer than two points this value stays, and nothing is drawn.
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i) {
            d = std::min(d, segmentDistance(p, points[i - 1], points[i]));
        }
        return d - halfWidth;
    };
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge that a horizontal
// ray crosses, so the winding direction does not matter. The last point joins the first by itself.
// The list must not be empty, and neighbouring points must differ.
Shape polygon(std::vector<glm::vec2> v) {
    return [=](glm::vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            glm::vec2 e = v[j] - v[i];
            glm::vec2 w = p - v[i];
            glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                s = -s;
            }
        }
        return s * std::sqrt(d);
    };
}

Shape ring(glm::vec2 centre, float radius, float halfWidth) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfWidth; };
}

Shape arc(glm::vec2 centre, float radius, float startAngle, float sweep, float halfWidth) {
    glm::vec2 a = polar(centre, radius, startAngle);
    glm::vec2 b = polar(centre, radius, startAngle + sweep);
    return [=](glm::vec2 p) {
        glm::vec2 d = p - centre;
        float angle = glm::degrees(std::atan2(d.y, d.x)) - startAngle;
        // Brings the angle into 0..360 relative to the start, whatever its sign. With a start of
        // 350, a point at 10 degrees gives -340 and then 20, which a sweep of 30 includes.
        angle = std::fmod(std::fmod(angle, 360.f) + 360.f, 360.f);
        if (angle <= sweep) {
            return std::abs(glm::length(d) - radius) - halfWidth;
        }
        return std::min(glm::length(p - a), glm::length(p - b)) - halfWidth;
    };
}

Shape star(glm::vec2 centre, float outer, float inner, int points, float angle) {
    std::vector<glm::vec2> v;
    // Outer and inner corners alternate, 180 / points degrees apart: five points give ten corners
    // at steps of 36.
    for (int i = 0; i < points * 2; ++i) {
        v.push_back(polar(centre, i % 2 == 0 ? outer : inner, angle + i * 180.f / points));
    }
    return polygon(v);
}

Shape halfPlane(glm::vec2 point, glm::vec2 n) {
    // The unit length keeps the result in pixels; `n` must not be zero. The shape lies on the side
    // that `n` points away from.
    glm::vec2 unit = glm::normalize(n);
    return [=](glm::vec2 p) { return glm::dot(p - point, unit); };
}

Shape unite(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> shapes) {
    return [=](glm::vec2 p) {
        // An empty list yields a shape that is far from everywhere.
        float d = 1e9f;
        for (const Shape& s : shapes) {
            d = std::min(d, s(p));
        }
        return d;
    };
}

Shape intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape subtract(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Shape offset(Shape a, float by) {
    return [=](glm::vec2 p) { return a(p) - by; };
}

Shape outline(Shape a, float halfWidth) {
    return [=](glm::vec2 p) { return std::abs(a(p)) - halfWidth; };
}

Shape translate(Shape a, glm::vec2 by) {
    // The sample point moves the opposite way, which shifts the shape by `by`; `rotate` turns the
    // point back for the same reason.
    return [=](glm::vec2 p) { return a(p - by); };
}

Shape rotate(Shape a, glm::vec2 pivot, float angle) {
    return [=](glm::vec2 p) { return a(pivot + rotated(p - pivot, -angle)); };
}

Shape mirrorX(Shape a, float axisX) {
    return [=](glm::vec2 p) { return a({2.f * axisX - p.x, p.y}); };
}

}  // namespace spritegen::sdf
