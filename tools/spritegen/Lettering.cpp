/*
 * Paints the lettering sprites as stacks of canvas layers. arcadeTextAt holds the shared style,
 * and ready, go and logo reach it with their own Look, while newRecord draws a ribbon with plain
 * text. Glows and shadows are painted on separate canvases because a blur affects the whole
 * canvas; compositing order then decides what shows. paintLettering loads one font and passes it
 * to all four.
 */
#include <glm/geometric.hpp>

#include <cmath>

#include "BallPainter.h"
#include "Font.h"
#include "Painters.h"
#include "Sdf.h"

// Arcade lettering: the count-down's READY and GO, the NEW RECORD badge and the QUARZO logo.
// Chunky slanted capitals with a hot gradient, a navy outline and a neon glow behind.
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

// Sizes inside the style are fractions of size, so a look scales as a whole. Fill stops run from 0
// at the top of the ink to 1 at its bottom.
struct Look {
    float size;
    float shear = 0.16f;
    float outline = 0.07f;  // of size
    Color glow = hex(0x27E1FF);
    std::vector<std::pair<float, Color>> fill = {
        {0.f, hex(0xFFF3B0)}, {0.45f, hex(0xFFB020)}, {1.f, hex(0xFF5A1F)}};
};

// Draws `text` with its baseline at `origin` in the arcade style.
void arcadeTextAt(Canvas& c, const Font& font, const std::string& text, vec2 origin,
                  const Look& look) {
    TextStyle plain{look.size, look.shear};
    TextBox box = font.measure(text, plain);
    // The box is relative to the baseline, so the origin is added to get canvas rows for the
    // gradient and gloss.
    float top = origin.y + box.top, bottom = origin.y + box.bottom;
    TextStyle thick = plain;
    thick.stroke = look.size * look.outline;

    Canvas glow(c.width(), c.height());
    TextStyle wide = plain;
    wide.stroke = look.size * (look.outline + 0.05f);
    font.draw(glow, text, origin, wide, look.glow);
    glow.blur(look.size * 0.07f);
    c.composite(glow, 0.9f);
    // The second pass strengthens the halo: where the glow is opaque, coverage rises from 0.9 to 1
    // - 0.1 * 0.4 = 0.96.
    c.composite(glow, 0.6f);

    Canvas shadow(c.width(), c.height());
    font.draw(shadow, text, origin + vec2(0, look.size * 0.06f), thick, hex(0x000000));
    shadow.blur(look.size * 0.02f);
    c.composite(shadow, 0.55f);

    // Each following layer is narrower and leaves a border of the one before. At size 140 the navy
    // reaches 9.8 px beyond the letters and the light rim 2.5 px.
    font.draw(c, text, origin, thick, hex(0x151A33));
    TextStyle rim = plain;
    rim.stroke = look.size * 0.018f;
    font.draw(c, text, origin, rim, hex(0xFFF6DA));

    Canvas fill(c.width(), c.height());
    font.draw(fill, text, origin, plain, hex(0xFFFFFF));
    // The white text serves only as a mask; its alpha stays and the gradient supplies the colour.
    fill.recolor(linearGradient({0, top}, {0, bottom}, look.fill));
    c.composite(fill);
    // Gloss on the upper half of the letters.
    Canvas gloss(c.width(), c.height());
    font.draw(gloss, text, origin, plain, hex(0xFFFFFF));
    // The normal points down, so what lies above 42 % of the ink height is kept.
    gloss.clip(halfPlane({0, top + (bottom - top) * 0.42f}, {0, 1}));
    c.composite(gloss, 0.22f);
}

void arcadeText(Canvas& c, const Font& font, const std::string& text, vec2 centre,
                const Look& look) {
    // Centres on the unstroked ink, so outline and glow spread evenly around it.
    arcadeTextAt(c, font, text, font.centred(text, {look.size, look.shear}, centre), look);
}

Canvas ready(const Font& font) {
    Canvas c(720, 240);
    arcadeText(c, font, "READY", {360, 120}, {140.f});
    return c;
}

Canvas go(const Font& font) {
    Canvas c(460, 280);
    Look look{210.f};
    look.glow = hex(0x3DF58A);
    look.fill = {{0.f, hex(0xE8FFF0)}, {0.45f, hex(0x3DF58A)}, {1.f, hex(0x12B35A)}};
    arcadeText(c, font, "GO", {230, 140}, look);
    return c;
}

Canvas newRecord(const Font& font) {
    Canvas c(560, 200);
    vec2 mid(280, 112);
    // Folded tails behind the band.
    for (float side : {-1.f, 1.f}) {
        // side mirrors the tail. It starts 22 px inside the band's end (200 against 222), so the
        // band, drawn later, hides the joint.
        float x0 = mid.x + side * 200.f, x1 = mid.x + side * 268.f;
        c.fill(polygon({{x0, 92}, {x1, 92}, {x1 - side * 22.f, 124}, {x1, 156}, {x0, 156}}),
               hex(0xC98A12));
        c.fill(polygon({{x0, 146}, {mid.x + side * 222.f, 146}, {mid.x + side * 222.f, 166}}),
               hex(0x7A4A06));
    }
    Shape band = box(mid, {222, 36}, 10.f);
    c.fill(translate(band, {0, 6}), hex(0x000000, 0.35f));
    c.fill(band,
           linearGradient({0, 76}, {0, 148},
                          {{0.f, hex(0xFFF0A0)}, {0.5f, hex(0xFFD23F)}, {1.f, hex(0xE0A020)}}));
    c.fill(outline(band, 2.f), hex(0xFFF8D8, 0.8f));
    TextStyle style{50.f, 0.1f};
    vec2 origin = font.centred("NEW RECORD", style, mid);
    // The light copy lies 2 px lower and goes first, so only a thin lower edge shows and the
    // letters look pressed in.
    font.draw(c, "NEW RECORD", origin + vec2(0, 2), style, hex(0xFFF6DA));
    font.draw(c, "NEW RECORD", origin, style, hex(0x151A33));
    // A crown of stars over the band.
    const vec2 starsAt[3] = {{220, 44}, {280, 30}, {340, 44}};
    const float sizes[3] = {16.f, 24.f, 16.f};
    Canvas glow(c.width(), c.height());
    for (int i = 0; i < 3; ++i) {
        glow.fill(star(starsAt[i], sizes[i] * 1.3f, sizes[i] * 0.6f, 5), hex(0xFFD23F));
    }
    glow.blur(6.f);
    c.composite(glow, 0.8f);
    for (int i = 0; i < 3; ++i) {
        Shape s = offset(star(starsAt[i], sizes[i], sizes[i] * 0.45f, 5), 1.5f);
        // The larger navy star has to go first; the gradient star then leaves a 3 px border of it.
        c.fill(offset(s, 3.f), hex(0x151A33));
        c.fill(s, linearGradient(starsAt[i] - vec2(0, sizes[i]), hex(0xFFF6C0),
                                 starsAt[i] + vec2(0, sizes[i]), hex(0xFFB020)));
    }
    return c;
}

Canvas logo(const Font& font) {
    Canvas c(800, 300);
    const std::string word = "QUARZ";
    Look look{160.f, 0.14f};
    TextStyle plain;
    TextBox ink, caps;
    // total starts far above the limit of 800 - 110 = 690, so the loop body runs at least once.
    float radius = 0, gap = 0, total = 1e9f;
    // The largest size whose word and ball leave room for the glow at both ends.
    for (; total > c.width() - 110.f; look.size -= 2.f) {
        plain = {look.size, look.shear};
        ink = font.measure(word, plain);
        caps = font.measure("UARZ", plain);  // the Q's tail hangs below the capitals
        // Gives a ball 1.06 times as tall as the capitals, a slight overshoot.
        radius = (caps.bottom - caps.top) * 0.53f;
        gap = look.size * 0.05f;
        total = ink.width() + gap + radius * 2.f;
    }
    // Subtracting ink.left puts the first ink, not the pen, at the margin. Height is centred on
    // the capitals alone, so the Q's tail does not push the word up.
    vec2 origin((c.width() - total) / 2.f - ink.left, 150.f - (caps.top + caps.bottom) / 2.f);
    vec2 ballCentre(origin.x + ink.right + gap + radius, 150.f);

    // A magenta neon bar under the name, like the machine's edge strips.
    Shape bar =
        box({c.width() / 2.f, origin.y + ink.bottom + 26.f}, {total / 2.f - 30.f, 4.f}, 4.f);
    Canvas neon(c.width(), c.height());
    neon.fill(offset(bar, 3.f), hex(0xFF3CAC));
    neon.blur(9.f);
    c.composite(neon, 1.f);
    c.composite(neon, 0.7f);
    c.fill(bar, hex(0xFFC6E8));

    arcadeTextAt(c, font, word, origin, look);

    // The ball stands in for the final O, outlined like the letters.
    Canvas glow(c.width(), c.height());
    // 0.12 is the default outline of 0.07 plus the 0.05 that arcadeTextAt adds for its glow. These
    // ball layers repeat its numbers, so a change there needs the same change here.
    glow.fill(circle(ballCentre, radius + look.size * 0.12f), look.glow);
    glow.blur(look.size * 0.07f);
    c.composite(glow, 0.9f);
    c.composite(glow, 0.6f);
    c.fill(circle(ballCentre + vec2(0, look.size * 0.06f), radius + look.size * 0.07f),
           hex(0x000000), 0.5f);
    c.fill(circle(ballCentre, radius + look.size * 0.07f), hex(0x151A33));
    drawBall(c, ballSkins().front(), ballCentre, radius, {-20.f, 0.f, 18.f});
    return c;
}

}  // namespace

void paintLettering(Output& out) {
    // Throws if the font cannot be loaded, before any of these sprites is saved.
    Font font(SPRITEGEN_FONT_BOLD);
    out.save(ready(font), "Sprites/ui/ready");
    out.save(go(font), "Sprites/ui/go");
    out.save(newRecord(font), "Sprites/ui/new_record");
    out.save(logo(font), "Sprites/ui/logo");
}

}  // namespace spritegen
