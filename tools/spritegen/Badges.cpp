/*
 * Builds each badge on its own 128x128 canvas by stacking fills, so the order of the calls is the
 * order of the layers: shadows go down first, highlights and outlines last. The painters share no
 * state and return a finished canvas, which paintBadges saves under a fixed resource name. Only
 * the medals and the big digit need the font, so one instance is loaded up front and passed to
 * them by reference. Coordinates are pixels with y pointing down, which is why shadows are shifted
 * by a positive y.
 */
#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "Font.h"
#include "Painters.h"
#include "Sdf.h"

// Medals of the top three leaderboard places, the icons of the single-player levels (named by
// level code, as the leaderboard tabs load them) and the stage game's icon.
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

// Filled by position in paintBadges, and the fields share one type, so reordering them would swap
// colours without a compile error.
struct MedalLook {
    Color light, mid, dark, ribbon, ribbonDark;
};

Canvas medal(const Font& font, int place, const MedalLook& m) {
    Canvas c(128, 128);
    c.fill(polygon({{20, 0}, {50, 0}, {74, 62}, {46, 62}}), m.ribbon);
    c.fill(polygon({{108, 0}, {78, 0}, {54, 62}, {82, 62}}), m.ribbonDark);
    c.fill(polygon({{31, 0}, {39, 0}, {61, 58}, {55, 60}}), hex(0xFFFFFF, 0.5f));
    c.fill(polygon({{97, 0}, {89, 0}, {67, 58}, {73, 60}}), hex(0xFFFFFF, 0.35f));
    vec2 centre(64, 84);
    // Same radius as the disc but 3 pixels lower, so once the disc is painted over it only a thin
    // crescent shows at the bottom.
    c.fill(circle(centre + vec2(0, 3), 41.f), hex(0x000000, 0.35f));
    c.fill(circle(centre, 41.f), linearGradient({0, 43}, m.light, {0, 125}, m.dark));
    // The inner disc runs from dark to light, the reverse of the outer one. The opposed gradients
    // make the rim look raised and the face sunken.
    c.fill(circle(centre, 32.f), linearGradient({0, 52}, m.dark, {0, 116}, m.light));
    c.fill(ring(centre, 32.f, 1.5f), hex(0xFFFFFF, 0.5f));
    std::string text = std::to_string(place);
    TextStyle style{44.f};
    // The shadow and the digit use this one origin, so the 2 pixel drop stays the only difference
    // between them.
    vec2 origin = font.centred(text, style, centre);
    font.draw(c, text, origin + vec2(0, 2), style, withAlpha(scaleRgb(m.dark, 0.55f), 0.9f));
    font.draw(c, text, origin, style, hex(0xFFFFFF));
    // Radius 37 keeps this glint on the rim, between the face's edge at 32 and the medal's edge at
    // 41.
    c.fill(arc(centre, 37.f, 200.f, 50.f, 2.f), hex(0xFFFFFF, 0.8f));
    return c;
}

// Traces a lemniscate. At t = 0 the point is (108, 64), at a quarter turn the cosine is zero and
// the curve crosses itself at (64, 64), and at half a turn it reaches (20, 64). The loop runs to i
// = 120 inclusive so that the last point lands back on the first and closes the figure.
Canvas endless() {
    Canvas c(128, 128);
    std::vector<vec2> points;
    for (int i = 0; i <= 120; ++i) {
        float t = i / 120.f * 6.2831853f;
        float s = std::sin(t), k = 1.f + s * s;
        points.push_back({64.f + 44.f * std::cos(t) / k, 64.f + 44.f * s * std::cos(t) / k});
    }
    Shape loop = polyline(points, 9.f);
    c.fill(translate(loop, {0, 3}), hex(0x000000, 0.35f));
    c.fill(loop, linearGradient({18, 0}, hex(0xFF3CAC), {110, 0}, hex(0x27E1FF)));
    return c;
}

Canvas stopwatch() {
    Canvas c(128, 128);
    vec2 centre(64, 70);
    c.fill(box({64, 20}, {10, 6}, 3.f), hex(0x27E1FF));
    c.fill(box({64, 28}, {4, 6}), hex(0x27E1FF));
    c.fill(box({97, 36}, {6, 4}, 2.f, 45.f), hex(0x27E1FF));
    c.fill(circle(centre + vec2(0, 3), 42.f), hex(0x000000, 0.35f));
    c.fill(circle(centre, 42.f), hex(0x27E1FF));
    c.fill(circle(centre, 33.f), hex(0x151A33));
    for (int i = 0; i < 12; ++i) {
        float a = i * 30.f;
        // Every third tick is a long one, 5 pixels from radius 27 to 22; the others are 2 pixels
        // long.
        c.fill(segment(polar(centre, 27.f, a), polar(centre, i % 3 == 0 ? 22.f : 25.f, a), 1.6f),
               hex(0xC9D1F0));
    }
    // The elapsed sector in amber, like the HUD's clock.
    c.fill(intersect(circle(centre, 20.f),
                     [=](vec2 p) {
                         // Passing x first and the negated y second makes the angle zero straight
                         // up and growing clockwise. The left half gives negative angles and so
                         // falls outside the sector.
                         vec2 d = p - centre;
                         float a = std::atan2(d.x, -d.y);
                         // Only the sign carries meaning here, negative being inside. The value is
                         // not a real distance, so the straight edges of the sector are not
                         // softened as the circle's edge is.
                         return a >= 0.f && a <= 2.1f ? -1.f : 1.f;
                     }),
           hex(0xFFB020, 0.45f));
    // The -90 makes the angle count from twelve o'clock, and 120 degrees is about 2.1 radians, so
    // the hand lies on the far edge of the sector.
    c.fill(segment(centre, polar(centre, 24.f, -90.f + 120.f), 3.5f), hex(0xFFB020));
    c.fill(circle(centre, 5.f), hex(0xFFB020));
    return c;
}

Canvas distance() {
    Canvas c(128, 128);
    Color orange = hex(0xFF8A1F);
    // The shaft ends at x = 22 and 106, inside the arrowheads, so it does not blunt their tips at
    // 14 and 114.
    c.fill(segment({22, 64}, {106, 64}, 6.f), orange);
    c.fill(offset(polygon({{14, 64}, {34, 48}, {34, 80}}), 2.f), orange);
    c.fill(offset(polygon({{114, 64}, {94, 48}, {94, 80}}), 2.f), orange);
    for (float x : {46.f, 64.f, 82.f}) {
        c.fill(segment({x, 82}, {x, 94}, 3.f), hex(0xC9D1F0));
    }
    return c;
}

Canvas perimeter() {
    Canvas c(128, 128);
    c.fill(arc({64, 30}, 64.f, 30.f, 120.f, 3.f), hex(0xC9D1F0, 0.6f));
    for (int i = 0; i < 5; ++i) {
        // Centre, radius and start angle repeat those of the arc above, which keeps the spots on
        // the line: 30, 60, 90, 120 and 150 degrees. Index 2 is the middle one and gets the accent
        // colour.
        vec2 p = polar({64, 30}, 64.f, 30.f + i * 30.f);
        c.fill(circle(p, 11.f), i == 2 ? hex(0xFF8A1F) : hex(0x27E1FF));
    }
    c.fill(outline(ellipse({64, 28}, {22, 7}), 3.5f), hex(0xFF5A1F));
    return c;
}

Canvas dunk() {
    Canvas c(128, 128);
    c.fill(polygon({{34, 74}, {94, 74}, {82, 112}, {46, 112}}), hex(0xEDEFF5, 0.25f));
    for (float x : {46.f, 64.f, 82.f}) {
        // Each pair of strands crosses at its own x: for 46 they run from 38 to 50 and from 54 to
        // 42. The hoop is drawn afterwards to cover their upper ends.
        c.fill(segment({x - 8, 76}, {x + 4, 110}, 2.f), hex(0xEDEFF5));
        c.fill(segment({x + 8, 76}, {x - 4, 110}, 2.f), hex(0xEDEFF5));
    }
    c.fill(outline(ellipse({64, 74}, {32, 8}), 3.5f), hex(0xFF5A1F));
    c.fill(segment({64, 14}, {64, 46}, 6.f), hex(0xFFB020));
    c.fill(offset(polygon({{64, 62}, {48, 42}, {80, 42}}), 2.f), hex(0xFFB020));
    return c;
}

Canvas three(const Font& font) {
    Canvas c(128, 128);
    TextStyle style{104.f, 0.12f};
    vec2 origin = font.centred("3", style, {64, 64});
    TextStyle rim = style;
    rim.stroke = 6.f;
    font.draw(c, "3", origin + vec2(0, 4), rim, hex(0x000000, 0.4f));
    font.draw(c, "3", origin, rim, hex(0x151A33));
    // The gradient needs a layer of its own because recolor repaints everything already on a
    // canvas, and on c that would include the rim and the shadow. The white is only a mask for the
    // digit's coverage.
    Canvas fill(128, 128);
    font.draw(fill, "3", origin, style, hex(0xFFFFFF));
    fill.recolor(linearGradient({0, 20}, hex(0xFFE27A), {0, 110}, hex(0xFF8A1F)));
    c.composite(fill);
    return c;
}

// The stage game: three rising steps with a white flag on the top one (it sits on orange
// play buttons).
Canvas stages() {
    Canvas c(128, 128);
    // The three boxes all end at y = 104 and rise to 80, 60 and 40. Joining them into one shape
    // lets a single gradient run across all steps, and the flagpole below ends at 40, on the top
    // step.
    Shape steps = unite(
        {box({32, 92}, {14, 12}, 4.f), box({64, 82}, {14, 22}, 4.f), box({96, 72}, {14, 32}, 4.f)});
    c.fill(translate(steps, {0, 3}), hex(0x000000, 0.35f));
    c.fill(steps, linearGradient({18, 0}, hex(0x27E1FF), {110, 0}, hex(0xFF3CAC)));
    c.fill(segment({96, 14}, {96, 40}, 2.5f), hex(0xFFFFFF));
    c.fill(offset(polygon({{98, 13}, {120, 21}, {98, 29}}), 1.5f), hex(0xFFFFFF));
    return c;
}

}  // namespace

void paintBadges(Output& out) {
    Font font(SPRITEGEN_FONT_BOLD);
    out.save(
        medal(font, 1, {hex(0xFFE98A), hex(0xFFD23F), hex(0xD99A12), hex(0xFF2E4D), hex(0xC21838)}),
        "Sprites/medal_1");
    out.save(
        medal(font, 2, {hex(0xF4F6FB), hex(0xC9D1F0), hex(0x8E97B8), hex(0x1F6FE8), hex(0x1450B0)}),
        "Sprites/medal_2");
    out.save(
        medal(font, 3, {hex(0xF2B07A), hex(0xCD7F32), hex(0x8E4E1A), hex(0x2ECC71), hex(0x1E9A50)}),
        "Sprites/medal_3");
    out.save(endless(), "Sprites/ui/9901");
    out.save(stopwatch(), "Sprites/ui/9902");
    out.save(distance(), "Sprites/ui/9903");
    out.save(perimeter(), "Sprites/ui/9904");
    out.save(dunk(), "Sprites/ui/9905");
    out.save(three(font), "Sprites/ui/9906");
    out.save(stages(), "Sprites/ui/stage");
}

}  // namespace spritegen
