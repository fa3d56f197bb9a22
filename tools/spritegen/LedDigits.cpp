#include <array>
#include <string>

#include "Painters.h"
#include "Sdf.h"

// Seven-segment LED digits of the arcade counters: amber segments with a glow, unlit segments
// at 12 % alpha so the display reads as a real LED, on a transparent background (the HUD puts
// them on the dark led_panel).
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

const Color kAmber = hex(0xFFB020);
constexpr float kUnlitAlpha = 0.12f;

// Segments a..g, top, upper right, lower right, bottom, lower left, upper left, middle.
constexpr std::array<unsigned, 10> kDigits = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                              0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr unsigned kMinus = 0x40;

struct Geometry {
    float height, width, thick, gap, slant, left, top;
};

// A hexagonal bar between a and b (horizontal or vertical), slanted like an italic.
Shape bar(const Geometry& g, vec2 a, vec2 b) {
    float h = g.thick / 2.f;
    bool horizontal = a.y == b.y;
    std::vector<vec2> pts;
    if (horizontal) {
        a.x += g.gap, b.x -= g.gap;
        pts = {{a.x, a.y}, {a.x + h, a.y - h}, {b.x - h, b.y - h},
               {b.x, b.y}, {b.x - h, b.y + h}, {a.x + h, a.y + h}};
    } else {
        a.y += g.gap, b.y -= g.gap;
        pts = {{a.x, a.y}, {a.x + h, a.y + h}, {b.x + h, b.y - h},
               {b.x, b.y}, {b.x - h, b.y - h}, {a.x - h, a.y + h}};
    }
    float midY = g.top + g.height / 2.f;
    for (vec2& p : pts) {
        p.x += (midY - p.y) * g.slant;
    }
    return offset(polygon(pts), 0.6f);
}

std::array<Shape, 7> segments(const Geometry& g) {
    float x0 = g.left, x1 = g.left + g.width;
    float y0 = g.top, y1 = g.top + g.height / 2.f, y2 = g.top + g.height;
    return {bar(g, {x0, y0}, {x1, y0}), bar(g, {x1, y0}, {x1, y1}), bar(g, {x1, y1}, {x1, y2}),
            bar(g, {x0, y2}, {x1, y2}), bar(g, {x0, y1}, {x0, y2}), bar(g, {x0, y0}, {x0, y1}),
            bar(g, {x0, y1}, {x1, y1})};
}

Canvas digit(int size, unsigned mask) {
    float t = size * 0.105f;
    Geometry g{size * 0.70f, size * 0.40f, t, t * 0.24f, 0.08f, 0.f, 0.f};
    int width = static_cast<int>(std::ceil(g.width + g.height * g.slant + t + size * 0.30f));
    g.left = (width - g.width) / 2.f;
    g.top = (size - g.height) / 2.f;
    Canvas c(width, size);
    Canvas lit(width, size);
    auto segs = segments(g);
    for (int i = 0; i < 7; ++i) {
        if (mask & (1u << i)) {
            lit.fill(segs[i], kAmber);
        } else {
            c.fill(segs[i], kAmber, kUnlitAlpha);
        }
    }
    Canvas glow = lit;
    glow.blur(size * 0.04f);
    c.composite(glow, 0.85f);
    c.composite(lit);
    // A hotter, soft core along each lit segment, as an LED's centre is brighter.
    Canvas core(width, size);
    for (int i = 0; i < 7; ++i) {
        if (mask & (1u << i)) {
            core.fill(offset(segs[i], -t * 0.25f), hex(0xFFE6B0));
        }
    }
    core.blur(t * 0.12f);
    c.composite(core, 0.6f);
    return c;
}

}  // namespace

void paintLed(Output& out) {
    for (int size : {72, 120}) {
        std::string prefix = "Sprites/led/led" + std::to_string(size) + "_";
        for (int d = 0; d < 10; ++d) {
            out.save(digit(size, kDigits[d]), prefix + std::to_string(d));
        }
        out.save(digit(size, 0), prefix + "blank");
        out.save(digit(size, kMinus), prefix + "minus");
    }
}

}  // namespace spritegen
