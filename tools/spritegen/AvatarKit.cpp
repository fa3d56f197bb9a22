/*
 * Draws the shared pieces of a portrait with signed-distance shapes on a 256 px canvas. A portrait
 * starts with badge, which returns the canvas, then paints its pieces from back to front, since
 * later fills cover earlier ones, and ends with finish. Shapes may spill over the round edge until
 * then.
 */
#include "AvatarKit.h"

namespace spritegen::avatar {

using namespace sdf;
using glm::vec2;

Canvas badge(Color backdrop) {
    Canvas c(static_cast<int>(kSize), static_cast<int>(kSize));
    c.fill(circle(kCentre, 127.f),
           radialGradient({96, 80}, 190.f, mix(backdrop, hex(0xFFFFFF), 0.25f),
                          scaleRgb(backdrop, 0.55f)));
    // A few soft light dots in the backdrop, like out-of-focus arcade lights.
    const vec2 dots[4] = {{52, 70}, {206, 62}, {40, 168}, {214, 176}};
    for (int i = 0; i < 4; ++i) {
        c.fill(circle(dots[i], 10.f + 4.f * (i % 2)), hex(0xFFFFFF), 0.12f);
    }
    return c;
}

void blob(Canvas& c, const Shape& shape, Color color, float rim) {
    // The rim is a grown, darker copy laid underneath, so it also outlines the shape against
    // whatever was painted before.
    if (rim > 0.f) {
        c.fill(offset(shape, rim), scaleRgb(color, 0.55f));
    }
    // The gradient is fixed to the canvas, not the shape, so separate pieces at the same height
    // get matching shades.
    c.fill(shape, linearGradient({0, 30}, mix(color, hex(0xFFFFFF), 0.22f), {0, 230},
                                 scaleRgb(color, 0.86f)));
}

void flat(Canvas& c, const Shape& shape, Color color, float opacity) {
    c.fill(shape, color, opacity);
}

void eyes(Canvas& c, vec2 centre, float spacing, float scale) {
    for (float side : {-1.f, 1.f}) {
        vec2 e = centre + vec2(side * spacing, 0);
        c.fill(ellipse(e, vec2(10.f, 13.f) * scale), kInk);
        // Both eyes have their glints on the same side, not mirrored, as if lit by one lamp.
        c.fill(circle(e + vec2(3.5f, -5.f) * scale, 4.2f * scale), hex(0xFFFFFF));
        c.fill(circle(e + vec2(-3.f, 5.f) * scale, 2.f * scale), hex(0xFFFFFF), 0.7f);
    }
}

void smile(Canvas& c, vec2 centre, float width, float thick) {
    // A 90 degree arc spans about 1.41 radii, hence the division. Raising its centre by 0.72 r
    // puts the mouth corners level with `centre`: width 18 gives r of about 12.9 and a dip of
    // about 3.6 px.
    float r = width / 1.4f;
    c.fill(arc(centre - vec2(0, r * 0.72f), r, 45.f, 90.f, thick), kInk);
}

void catMouth(Canvas& c, vec2 centre, float scale) {
    float r = 9.f * scale;
    c.fill(arc(centre + vec2(-r, 0), r, 20.f, 140.f, 3.f * scale), kInk);
    c.fill(arc(centre + vec2(r, 0), r, 20.f, 140.f, 3.f * scale), kInk);
}

void cheeks(Canvas& c, vec2 centre, float spacing, float scale) {
    for (float side : {-1.f, 1.f}) {
        c.fill(ellipse(centre + vec2(side * spacing, 0), vec2(13.f, 8.f) * scale), hex(0xFF6F91),
               0.55f);
    }
}

void bust(Canvas& c, Color color) {
    // The top edge is at y = 208 and the lower part runs off the canvas.
    blob(c, ellipse({128, 292}, {104, 84}), color);
}

Canvas finish(const Canvas& portrait) {
    Canvas c = portrait;
    // Clipping comes before the ring, so the ring is drawn over the trimmed shoulders.
    c.clip(circle(kCentre, 127.f));
    c.fill(ring(kCentre, 124.f, 3.f), hex(0xFFFFFF), 0.35f);
    return c;
}

}  // namespace spritegen::avatar
