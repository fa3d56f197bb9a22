/*
 * Builds the icon set from signed-distance shapes and saves each icon as its own sprite. The
 * helpers return either a Shape, which white turns into a canvas, or a finished canvas for the
 * coin and gem, which have their own colours. Holes and gaps are cut with subtract, so they stay
 * transparent when the icon is tinted. Coordinates are absolute pixels with y down, so parts that
 * must meet rely on matching numbers.
 */
#include <glm/trigonometric.hpp>

#include <cmath>

#include "Painters.h"
#include "Sdf.h"

// White, tintable icons on a 128 px grid (live area 16..112, strokes 14 px) plus the two
// coloured currency icons.
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

constexpr int kSize = 128;
constexpr float kStroke = 7.f;  // half-width
const vec2 kCentre(64.f, 64.f);

Canvas white(const Shape& s) {
    Canvas c(kSize, kSize);
    c.fill(s, hex(0xFFFFFF));
    return c;
}

Shape gear() {
    Shape teeth = [](vec2 p) {
        vec2 d = p - kCentre;
        float r = std::sqrt(d.x * d.x + d.y * d.y);
        float a = std::atan2(d.y, d.x);
        // Over-driving the cosine and clamping it gives flat tooth tips and valleys joined by
        // steep flanks: eight teeth, with the radius running between 32 and 48.
        float wave = std::clamp(std::cos(a * 8.f) * 2.6f, -1.f, 1.f);
        float radius = 40.f + 8.f * wave;
        // How fast the radius changes with the angle; zero on the flat parts, where the clamp
        // holds.
        float slope =
            8.f * 8.f * 2.6f * std::abs(std::sin(a * 8.f)) * (std::abs(wave) < 1.f ? 1.f : 0.f);
        // On the flanks r - radius overstates the distance to the edge, so it is divided by the
        // gradient's length to keep the anti-aliasing even. The max avoids dividing by zero at the
        // centre.
        return (r - radius) /
               std::sqrt(1.f + (slope / std::max(r, 1.f)) * (slope / std::max(r, 1.f)));
    };
    return subtract(offset(offset(teeth, -3.f), 3.f), circle(kCentre, 15.f));
}

// The stems' outer edges, 55.5 - 4.5 = 51 and 101.5 + 4.5 = 106, line up with the ends of the
// beam.
Shape musicNote() {
    return unite({ellipse({44, 90}, {15, 11}, -22.f), ellipse({90, 80}, {15, 11}, -22.f),
                  box({55.5f, 58}, {4.5f, 32}), box({101.5f, 48}, {4.5f, 32}),
                  polygon({{51, 26}, {106, 14}, {106, 32}, {51, 44}})});
}

Shape speaker() {
    return offset(polygon({{26, 52}, {44, 52}, {66, 32}, {66, 96}, {44, 76}, {26, 76}}), 3.f);
}

// The side seams are large circles centred outside the ball; they cross its horizontal line at
// 1.45r - 1.08r = 0.37r from the centre. Seams are cut out, not painted.
Shape basketball(vec2 c, float r, float seam) {
    Shape lines = unite({segment(c + vec2(0, -r), c + vec2(0, r), seam),
                         segment(c + vec2(-r, 0), c + vec2(r, 0), seam),
                         ring(c + vec2(-r * 1.45f, 0), r * 1.08f, seam),
                         ring(c + vec2(r * 1.45f, 0), r * 1.08f, seam)});
    return subtract(circle(c, r), lines);
}

// A square turned by 45 degrees with a circle on each upper edge. The circles sit at the edge
// midpoints, 25 / sqrt(2) = 17.7 px across and up from (64, 72), and share its half-size as
// radius, so the outline runs on smoothly.
Shape heart() {
    Shape square = box({64, 72}, {25, 25}, 3.f, 45.f);
    return unite({square, circle({46.3f, 54.3f}, 25.f), circle({81.7f, 54.3f}, 25.f)});
}

// Layers go from back to front. The inner disc's gradient runs dark to light, opposite to the
// rim's, which makes the face look sunken.
Canvas coin() {
    Canvas c(kSize, kSize);
    c.fill(circle(kCentre + vec2(0, 3), 50.f), hex(0x7A4A06, 0.5f));
    c.fill(circle(kCentre, 50.f), linearGradient({0, 14}, hex(0xFFE27A), {0, 114}, hex(0xE0901A)));
    c.fill(ring(kCentre, 47.f, 2.f), hex(0xFFF1B0, 0.8f));
    c.fill(circle(kCentre, 37.f), linearGradient({0, 27}, hex(0xE8A426), {0, 101}, hex(0xFFD23F)));
    Shape s = star(kCentre, 25.f, 11.f, 5);
    c.fill(translate(s, {0, 2.5f}), hex(0xB06A0C));
    c.fill(s, linearGradient({0, 40}, hex(0xFFFBE0), {0, 88}, hex(0xFFE27A)));
    // A glint on the upper left of the rim.
    c.fill(arc(kCentre, 43.f, 200.f, 55.f, 2.5f), hex(0xFFFFFF, 0.85f));
    return c;
}

Canvas gem() {
    Canvas c(kSize, kSize);
    // The facets share these corner points, so the five upper and three lower triangles tile the
    // gem without overlap. Moving a point moves every facet that uses it.
    vec2 tl{28, 48}, tr{100, 48}, t1{46, 26}, t2{82, 26}, bottom{64, 108};
    vec2 m1{52, 48}, m2{76, 48}, mt{64, 26};
    c.fill(offset(polygon({tl, t1, t2, tr, bottom}), 2.f), hex(0x0B1026, 0.5f));
    c.fill(polygon({tl, t1, m1}), hex(0x9FF3FF));
    c.fill(polygon({t1, mt, m1}), hex(0xD8FBFF));
    c.fill(polygon({mt, m2, m1}), hex(0x6FE6FF));
    c.fill(polygon({mt, t2, m2}), hex(0xBFF7FF));
    c.fill(polygon({t2, tr, m2}), hex(0x3CCBF0));
    c.fill(polygon({tl, m1, bottom}), hex(0x27B8E8));
    c.fill(polygon({m1, m2, bottom}), hex(0x1C8FD0));
    c.fill(polygon({m2, tr, bottom}), hex(0x1466B0));
    // Drawn after the facets so that the light edges lie over their outer borders.
    c.fill(polyline({tl, t1, t2, tr, bottom, tl}, 1.2f), hex(0xFFFFFF, 0.55f));
    c.fill(polyline({tl, tr}, 1.f), hex(0xFFFFFF, 0.6f));
    c.fill(star({44, 36}, 9.f, 2.f, 4, 0.f), hex(0xFFFFFF));
    return c;
}

}  // namespace

void paintIcons(Output& out) {
    const std::string dir = "Sprites/icons/";
    out.save(white(unite(box({48, 64}, {10, 34}, 5.f), box({80, 64}, {10, 34}, 5.f))),
             dir + "pause");
    out.save(white(offset(polygon({{46, 36}, {46, 92}, {94, 64}}), 6.f)), dir + "play");
    // The door reaches y 116, past the wall's bottom at 110, so the cut is open at the floor.
    out.save(white(unite(polyline({{20, 62}, {64, 24}, {108, 62}}, kStroke),
                         subtract(box({64, 84}, {30, 26}, 6.f), box({64, 98}, {9, 18}, 4.f)))),
             dir + "home");
    {
        // The arc starts at -40 degrees and sweeps 280, so the arrowhead belongs at 240. The
        // tangent points towards growing angles, so the head continues the sweep: its point is 16
        // px ahead of the tip and its base 4 px behind.
        float end = -40.f + 280.f;
        vec2 tip = polar(kCentre, 34.f, end);
        vec2 tangent(-std::sin(glm::radians(end)), std::cos(glm::radians(end)));
        vec2 normal(tangent.y, -tangent.x);
        Shape head = offset(polygon({tip + tangent * 16.f, tip + normal * 17.f - tangent * 4.f,
                                     tip - normal * 17.f - tangent * 4.f}),
                            2.f);
        out.save(white(unite(arc(kCentre, 34.f, -40.f, 280.f, kStroke), head)), dir + "replay");
    }
    out.save(white(gear()), dir + "settings");
    out.save(white(musicNote()), dir + "music");
    {
        // The note is cut with a slash grown by 6 px before the real slash is added, leaving a
        // clear gap on both sides.
        Shape slash = segment({22, 22}, {106, 106}, 6.f);
        out.save(white(unite(subtract(musicNote(), offset(slash, 6.f)), slash)), dir + "music_off");
    }
    // Both sweeps are symmetric about angle 0 (-42..42 and -45..45) and centred on the cone's
    // front edge at x 66.
    Shape waves =
        unite(arc({66, 64}, 20.f, -42.f, 84.f, 5.5f), arc({66, 64}, 36.f, -45.f, 90.f, 5.5f));
    out.save(white(unite(speaker(), waves)), dir + "speaker");
    out.save(white(unite({speaker(), segment({82, 50}, {106, 78}, 5.5f),
                          segment({106, 50}, {82, 78}, 5.5f)})),
             dir + "speaker_off");
    // The three bars differ in height but all end at y 108: 86 + 22, 70 + 38 and 94 + 14.
    out.save(white(unite({box({34, 86}, {14, 22}, 4.f), box({64, 70}, {14, 38}, 4.f),
                          box({94, 94}, {14, 14}, 4.f)})),
             dir + "leaderboard");
    out.save(white(basketball(kCentre, 46.f, 3.2f)), dir + "ball");
    out.save(white(unite(segment({38, 38}, {90, 90}, 8.f), segment({90, 38}, {38, 90}, 8.f))),
             dir + "close");
    out.save(coin(), dir + "coin");
    out.save(gem(), dir + "gem");
    out.save(white(unite(subtract(box({54, 64}, {36, 28}, 9.f),
                                  offset(polygon({{46, 52}, {46, 76}, {66, 64}}), 1.f)),
                         offset(polygon({{96, 56}, {112, 44}, {112, 84}, {96, 72}}), 2.f))),
             dir + "video");
    out.save(white(unite(polyline({{62, 30}, {28, 64}, {62, 98}}, 8.f),
                         segment({32, 64}, {102, 64}, 8.f))),
             dir + "back");
    // The shackle's legs start at the arc's ends, x 44 and 84, and run to y 62, inside the body
    // that begins at 58, so no gap shows.
    out.save(
        white(unite(subtract(box({64, 84}, {34, 26}, 8.f),
                             unite(circle({64, 79}, 7.f), box({64, 90}, {3.5f, 9}, 2.f))),
                    unite({arc({64, 52}, 20.f, 180.f, 180.f, 6.5f),
                           segment({44, 52}, {44, 62}, 6.5f), segment({84, 52}, {84, 62}, 6.5f)}))),
        dir + "lock");
    out.save(white(polyline({{28, 66}, {52, 90}, {100, 40}}, 9.f)), dir + "check");
    out.save(white(offset(star(kCentre + vec2(0, 4), 44.f, 19.f, 5), 3.f)), dir + "star");
    out.save(white(unite(box(kCentre, {8, 40}, 4.f), box(kCentre, {40, 8}, 4.f))), dir + "plus");
    out.save(white(heart()), dir + "heart");
    out.save(white(unite({circle({88, 34}, 15.f), circle({36, 64}, 15.f), circle({88, 94}, 15.f),
                          segment({88, 34}, {36, 64}, 5.f), segment({36, 64}, {88, 94}, 5.f)})),
             dir + "share");
    // The shoulders' ellipse peaks at y 72, 6 px below the head's edge at 66, and is cut flat at
    // 104.
    out.save(white(unite(circle({64, 44}, 22.f),
                         intersect(ellipse({64, 112}, {42, 40}), halfPlane({0, 104}, {0, 1})))),
             dir + "user");
    // Only the ellipse below y 26 is kept. It ends at 74, overlapping the stem that starts at 72;
    // the stem meets the base at 92.
    Shape cup = intersect(ellipse({64, 30}, {34, 44}), halfPlane({0, 26}, {0, -1}));
    out.save(white(unite({cup, box({64, 26}, {36, 5}, 2.5f), arc({30, 44}, 14.f, 90.f, 180.f, 5.f),
                          arc({98, 44}, 14.f, 270.f, 180.f, 5.f), box({64, 82}, {7, 10}),
                          box({64, 100}, {26, 8}, 4.f)})),
             dir + "trophy");
}

}  // namespace spritegen
