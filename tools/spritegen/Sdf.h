#pragma once
#include <vector>

#include "Canvas.h"

// Shape builders as signed distance functions in pixel space (y down, angles in degrees,
// clockwise on screen from +x). Distances are exact or close to exact near the edge, which is
// all the anti-aliasing needs.
namespace spritegen::sdf {

Shape circle(glm::vec2 centre, float radius);
Shape ellipse(glm::vec2 centre, glm::vec2 radii, float angle = 0.f);
Shape box(glm::vec2 centre, glm::vec2 half, float cornerRadius = 0.f, float angle = 0.f);
Shape segment(glm::vec2 a, glm::vec2 b, float halfWidth);
Shape polyline(std::vector<glm::vec2> points, float halfWidth);
Shape polygon(std::vector<glm::vec2> points);
Shape ring(glm::vec2 centre, float radius, float halfWidth);
// Arc of a circle from `startAngle` sweeping `sweep` degrees clockwise, round caps.
Shape arc(glm::vec2 centre, float radius, float startAngle, float sweep, float halfWidth);
Shape star(glm::vec2 centre, float outer, float inner, int points, float angle = -90.f);
Shape halfPlane(glm::vec2 point, glm::vec2 outwardNormal);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grows (positive) or shrinks a shape; growing rounds its corners.
Shape offset(Shape a, float by);
// The outline band of a shape, `halfWidth` to each side of its edge.
Shape outline(Shape a, float halfWidth);
Shape translate(Shape a, glm::vec2 by);
// Rotates a shape about `pivot`.
Shape rotate(Shape a, glm::vec2 pivot, float angle);
// Mirrors a shape across the vertical line x = `axisX`.
Shape mirrorX(Shape a, float axisX);

glm::vec2 polar(glm::vec2 centre, float radius, float angle);

}  // namespace spritegen::sdf
