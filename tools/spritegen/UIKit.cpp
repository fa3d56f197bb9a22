/*
 * Draws the interface sprites in code and saves them under Sprites/ui and Sprites/fx. Small
 * functions each return a finished canvas made of filled shapes, with blurred copies for glows and
 * shadows, and `paintUi` names and stores them. Fill order matters throughout, because later fills
 * cover earlier ones.
 */
#include <glm/geometric.hpp>

#include <cmath>

#include "Painters.h"
#include "Sdf.h"

// Nine-slice panels and buttons, shadows, frames and small shapes of the UI. White shapes are
// tinted by the widgets; the primary and secondary buttons carry the palette's own colours.
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

Canvas roundedRect(int w, int h, float radius) {
    Canvas c(w, h);
    // The box stops 1 px short of the canvas, which leaves room for its soft edge.
    c.fill(box({w / 2.f, h / 2.f}, {w / 2.f - 1.f, h / 2.f - 1.f}, radius), hex(0xFFFFFF));
    return c;
}

Canvas roundedOutline(int w, int h, float radius, float width) {
    Canvas c(w, h);
    Shape outer = box({w / 2.f, h / 2.f}, {w / 2.f - 1.f, h / 2.f - 1.f}, radius);
    // The band lies wholly inside the edge, so an outline has the same outer size as a
    // `roundedRect` with the same arguments.
    c.fill(subtract(outer, offset(outer, -width)), hex(0xFFFFFF));
    return c;
}

// The soft drop shadow under panels: 24 px blur at 40 % black, drawn around a 96 px panel core
// so that it nine-slices with 72 px borders.
Canvas panelShadow() {
    Canvas c(192, 192);
    // The core spans 48 to 144, leaving 48 px on each side for the blur; with the corner radius of
    // 24 this makes the 72 px border.
    c.fill(box({96, 96}, {48, 48}, 24.f), hex(0x000000));
    c.blur(12.f);
    c.fade(0.4f);
    return c;
}

Canvas primaryButton() {
    Canvas c(192, 96);
    Shape body = box({96, 48}, {95, 47}, 18.f);
    // The darker body goes first, 3 px lower. The face above it ends at y = 91, and what shows
    // below is the button's lip.
    c.fill(translate(body, {0, 3}), hex(0xA8300A));
    c.fill(box({96, 46}, {95, 45}, 18.f),
           linearGradient({0, 2}, hex(0xFF8A1F), {0, 92}, hex(0xFF5A1F)));
    // A thin highlight along the top edge gives the button its bevel.
    Shape top = box({96, 46}, {95, 45}, 18.f);
    // Subtracting the same box moved down by 3 px leaves a sliver along the top edge, and the half
    // plane keeps only the part above y = 40.
    c.fill(intersect(subtract(top, translate(top, {0, 3})), halfPlane({0, 40}, {0, 1})),
           hex(0xFFD0A0, 0.7f));
    return c;
}

Canvas secondaryButton() {
    Canvas c(192, 96);
    Shape body = box({96, 48}, {93, 45}, 18.f);
    Canvas glow(192, 96);
    glow.fill(outline(body, 2.f), hex(0x27E1FF));
    glow.blur(3.f);
    c.fill(body, hex(0x151A33));
    // The glow goes over the body and so spills inwards too; the sharp outline is drawn last to
    // stay crisp.
    c.composite(glow, 0.8f);
    c.fill(outline(body, 2.f), hex(0x27E1FF));
    return c;
}

Canvas ledPanel() {
    Canvas c(96, 96);
    Shape body = box({48, 48}, {47, 47}, 16.f);
    c.fill(body, hex(0x2E2010));
    c.fill(offset(body, -3.f), linearGradient({0, 4}, hex(0x0D0700), {0, 40}, hex(0x1A1000)));
    return c;
}

Canvas glowFrame() {
    Canvas c(128, 128);
    // The frame sits 18 px inside the canvas, so the halo can fade out before the border.
    Shape frame = box({64, 64}, {46, 46}, 24.f);
    Canvas glow(128, 128);
    glow.fill(outline(frame, 3.f), hex(0xFFFFFF));
    glow.blur(6.f);
    c.composite(glow, 0.9f);
    // A second, weaker pass strengthens the halo without widening the blur.
    c.composite(glow, 0.6f);
    c.fill(outline(frame, 3.f), hex(0xFFFFFF));
    return c;
}

Canvas radial(int size, float power, float peak) {
    Canvas c(size, size);
    float r = size / 2.f;
    c.fill(circle({r, r}, r), [=](vec2 p) {
        float d = glm::length(p - vec2(r, r)) / r;
        // The alpha reaches 0 at the rim, so no circle edge shows. Halfway out, power 2 leaves
        // 0.25 of the peak and power 3 leaves 0.125.
        return hex(0xFFFFFF, peak * std::pow(clamp01(1.f - d), power));
    });
    return c;
}

Canvas blobShadow() {
    Canvas c(128, 128);
    c.fill(circle({64, 64}, 64.f), [](vec2 p) {
        float d = glm::length(p - vec2(64, 64)) / 64.f;
        // Halfway out this gives 0.75 * 0.5^1.6, about 0.25.
        float a = 0.75f * std::pow(1.f - smoothstep(0.f, 1.f, d), 1.6f);
        return hex(0x000000, a);
    });
    return c;
}

}  // namespace

void paintUi(Output& out) {
    out.save(roundedRect(96, 96, 24.f), "Sprites/ui/panel");
    out.save(panelShadow(), "Sprites/ui/panel_shadow");
    out.save(roundedOutline(96, 96, 24.f, 4.f), "Sprites/ui/panel_outline");
    out.save(roundedRect(64, 64, 18.f), "Sprites/ui/button");
    out.save(roundedOutline(64, 64, 18.f, 4.f), "Sprites/ui/button_outline");
    out.save(primaryButton(), "Sprites/ui/button_primary");
    out.save(secondaryButton(), "Sprites/ui/button_secondary");
    out.save(ledPanel(), "Sprites/ui/led_panel");
    out.save(glowFrame(), "Sprites/ui/frame_glow");
    out.save(roundedRect(64, 32, 16.f), "Sprites/ui/capsule");
    {
        Canvas c(128, 128);
        c.fill(circle({64, 64}, 63.f), hex(0xFFFFFF));
        out.save(c, "Sprites/ui/circle");
        Canvas r(128, 128);
        // The outer edge is 59 + 4 = 63, the same radius as the circle above, so the two sprites
        // line up.
        r.fill(ring({64, 64}, 59.f, 4.f), hex(0xFFFFFF));
        out.save(r, "Sprites/ui/ring");
    }
    out.save(radial(128, 2.f, 1.f), "Sprites/fx/glow");
    out.save(radial(64, 3.f, 1.f), "Sprites/fx/spark");
    out.save(blobShadow(), "Sprites/fx/blob_shadow");
    paintGhostHand(out);
}

}  // namespace spritegen
