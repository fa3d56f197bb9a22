#include <vector>

#include "Painters.h"
#include "Sdf.h"

// The ghost finger that shows a new player the swipe: a pointing hand seen from behind, white
// with a navy rim and a cyan neon glow, its wrist fading out towards the bottom edge.
namespace spritegen {

namespace {

using namespace sdf;
using glm::vec2;

constexpr int kWidth = 160;
constexpr int kHeight = 224;

Shape hand() {
    return unite({
        segment({70, 26}, {70, 118}, 17.f),    // the index finger, tip at y 9
        box({88, 156}, {40, 40}, 24.f),        // the back of the hand
        segment({86, 123}, {116, 123}, 13.f),  // three folded fingers
        segment({88, 148}, {122, 148}, 13.f), segment({88, 173}, {118, 173}, 12.f),
        segment({52, 172}, {72, 134}, 13.f),  // the thumb across the palm
        box({90, 212}, {30, 24}, 8.f),        // the wrist
    });
}

}  // namespace

void paintGhostHand(Output& out) {
    const Shape shape = hand();
    Canvas c(kWidth, kHeight);
    Canvas glow(kWidth, kHeight);
    glow.fill(outline(shape, 3.f), hex(0x27E1FF));
    glow.blur(4.f);
    c.composite(glow, 0.9f);
    c.fill(shape, linearGradient({0, 0}, hex(0xFFFFFF), {0, kHeight}, hex(0xC9D1F0)));
    // Creases between the folded fingers and along the thumb, and the nail.
    const Color crease = hex(0x7F8BB8, 0.8f);
    c.fill(segment({90, 136}, {118, 136}, 1.2f), crease);
    c.fill(segment({92, 161}, {120, 161}, 1.2f), crease);
    c.fill(segment({58, 160}, {72, 134}, 1.2f), crease);
    c.fill(outline(box({70, 30}, {9, 11}, 8.f), 1.f), hex(0x7F8BB8, 0.6f));
    c.fill(outline(shape, 1.5f), hex(0x0B1026, 0.75f));
    // The wrist fades out, so the hand reads as coming from below.
    for (int y = 0; y < kHeight; ++y) {
        const float k = 1.f - smoothstep(176.f, 222.f, static_cast<float>(y));
        for (int x = 0; x < kWidth; ++x) {
            Canvas::Pixel& p = c.at(x, y);
            p = {p.r * k, p.g * k, p.b * k, p.a * k};
        }
    }
    out.save(c, "Sprites/fx/finger");
}

}  // namespace spritegen
