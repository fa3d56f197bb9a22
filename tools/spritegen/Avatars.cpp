/*
 * Paints the first eight portraits and saves the whole set. Each character function builds its own
 * canvas from the shared kit, working from back to front: badge, shoulders, ears, head, then the
 * face. The head hides the lower ends of ears and tufts, so that order matters. paintAvatars
 * collects these canvases, appends the ones from moreAvatars and names the files by position in
 * the list.
 */
#include "AvatarKit.h"
#include "Painters.h"

// Avatar portraits, part one: cat, bear, panda, fox, frog, penguin, bunny, robot.
namespace spritegen {

// Defined in AvatarsMore.cpp and declared here by hand, so the two signatures must be kept the
// same.
std::vector<Canvas> moreAvatars();

namespace {

using namespace sdf;
using namespace avatar;
using glm::vec2;

// Both ears of a character: `shape` is the left ear, mirrored for the right.
void ears(Canvas& c, const Shape& left, Color color, const Shape& inner, Color innerColor) {
    // Mirroring about x = 128 turns x into 256 - x, so callers describe just the left ear. Call
    // this before painting the head, which covers the base of both ears.
    for (const Shape& s : {left, mirrorX(left, 128.f)}) {
        blob(c, s, color);
    }
    flat(c, inner, innerColor);
    flat(c, mirrorX(inner, 128.f), innerColor);
}

// `from.x` is a distance from the middle line, while `from.y` is a canvas position. For the cat,
// 66 and a spread of 36 give whiskers from x = 62 to 26 and from 194 to 230. The outer ends are
// 2.4 times as far from `from.y` as the inner ones, so each pair fans out.
void whiskers(Canvas& c, vec2 from, float spread) {
    for (float side : {-1.f, 1.f}) {
        for (float dy : {-6.f, 6.f}) {
            vec2 a(128.f + side * from.x, from.y + dy);
            vec2 b(128.f + side * (from.x + spread), from.y + dy * 2.4f);
            c.fill(segment(a, b, 1.6f), kInk, 0.75f);
        }
    }
}

Canvas cat() {
    Color fur = hex(0xFF9A3C);
    Canvas c = badge(hex(0x27E1FF));
    bust(c, fur);
    // Growing a polygon rounds its corners, which turns the sharp triangle into a soft ear.
    ears(c, offset(polygon({{64, 108}, {70, 40}, {118, 76}}), 6.f), fur,
         offset(polygon({{76, 96}, {78, 58}, {104, 78}}), 3.f), hex(0xFFB3C7));
    blob(c, ellipse({128, 142}, {82, 70}), fur);
    // Three forehead stripes: the middle one is upright and 4 px higher, the outer two lean by 18
    // degrees in opposite directions.
    for (auto [x, angle] : {std::pair{128.f, 0.f}, {106.f, -18.f}, {150.f, 18.f}}) {
        flat(c, box({x, x == 128.f ? 84.f : 88.f}, {5, 13}, 5.f, angle), hex(0xD9661A));
    }
    eyes(c, {128, 138}, 31.f);
    cheeks(c, {128, 164}, 52.f);
    c.fill(offset(polygon({{121, 156}, {135, 156}, {128, 164}}), 2.5f), hex(0xFF6F91));
    catMouth(c, {128, 168});
    whiskers(c, {66.f, 162.f}, 36.f);
    return finish(c);
}

Canvas bear() {
    Color fur = hex(0x9A6A44);
    Canvas c = badge(hex(0xFFD23F));
    bust(c, fur);
    ears(c, circle({70, 80}, 26.f), fur, circle({70, 80}, 14.f), hex(0xE8C9A0));
    blob(c, ellipse({128, 142}, {82, 74}), fur);
    // A rim of 0 leaves the muzzle without a dark outline, so it blends into the face.
    blob(c, ellipse({128, 170}, {36, 27}), hex(0xE8C9A0), 0.f);
    eyes(c, {128, 132}, 33.f);
    cheeks(c, {128, 158}, 58.f);
    c.fill(ellipse({128, 158}, {11, 8}), kInk);
    c.fill(circle({125, 155}, 2.5f), hex(0xFFFFFF), 0.8f);
    smile(c, {128, 178}, 18.f, 3.f);
    return finish(c);
}

Canvas panda() {
    Color white = hex(0xF4F6FB), black = hex(0x2A2A34);
    Canvas c = badge(hex(0x3DF58A));
    bust(c, black);
    for (float x : {68.f, 188.f}) {
        blob(c, circle({x, 80}, 25.f), black, 0.f);
    }
    blob(c, ellipse({128, 142}, {82, 72}), white);
    // The patches tilt in opposite directions and must lie under the eyes painted next.
    flat(c, ellipse({98, 138}, {20, 26}, 35.f), black);
    flat(c, ellipse({158, 138}, {20, 26}, -35.f), black);
    // The shared eyes are dark ink and would vanish on the black patches, so these get a white
    // ball, a pupil and a glint. The offsets are equal on both sides, so both eyes look the same
    // way.
    for (float x : {100.f, 156.f}) {
        c.fill(circle({x, 136}, 9.f), hex(0xFFFFFF));
        c.fill(circle({x + 1.f, 137}, 6.f), kInk);
        c.fill(circle({x + 3.f, 134}, 2.2f), hex(0xFFFFFF));
    }
    cheeks(c, {128, 166}, 56.f);
    c.fill(ellipse({128, 162}, {10, 7}), kInk);
    smile(c, {128, 176}, 16.f, 3.f);
    return finish(c);
}

Canvas fox() {
    Color fur = hex(0xFF7A2A), cream = hex(0xFFF3E6);
    Canvas c = badge(hex(0x8A5CFF));
    bust(c, fur);
    // The chest patch starts at y = 240, below the top of the shoulders at 208, so a band of fur
    // stays visible above it.
    blob(c, ellipse({128, 300}, {44, 60}), cream, 0.f);
    ears(c, offset(polygon({{56, 118}, {58, 36}, {116, 82}}), 6.f), fur,
         offset(polygon({{70, 104}, {68, 58}, {100, 84}}), 3.f), hex(0x5A2A1A));
    blob(c, ellipse({128, 140}, {84, 66}), fur);
    // Joining the three ellipses first makes cheeks and chin a single cream area with one outline.
    flat(c,
         unite({ellipse({94, 170}, {36, 22}), ellipse({162, 170}, {36, 22}),
                ellipse({128, 182}, {30, 18})}),
         cream);
    eyes(c, {128, 134}, 33.f);
    c.fill(ellipse({128, 166}, {8, 6}), kInk);
    catMouth(c, {128, 174}, 0.8f);
    cheeks(c, {128, 158}, 60.f, 0.8f);
    return finish(c);
}

Canvas frog() {
    Color skin = hex(0x5CD65C);
    Canvas c = badge(hex(0xFF8A1F));
    bust(c, skin);
    // The eye bulges go down before the head, which covers their lower part and leaves two bumps
    // on top. The eyeballs come after the head so that they stay whole.
    for (float x : {84.f, 172.f}) {
        blob(c, circle({x, 98}, 31.f), skin);
    }
    blob(c, ellipse({128, 152}, {94, 64}), skin);
    for (float x : {84.f, 172.f}) {
        c.fill(circle({x, 98}, 21.f), hex(0xFFFFFF));
        c.fill(circle({x + 2.f, 100}, 12.f), kInk);
        c.fill(circle({x + 6.f, 95}, 4.f), hex(0xFFFFFF));
    }
    // The wide mouth is the bottom 70 degrees of a circle: its lowest point is y = 176 and its
    // corners are near x = 95 and 161.
    c.fill(arc({128, 118}, 58.f, 55.f, 70.f, 4.f), kInk);
    cheeks(c, {128, 166}, 66.f);
    c.fill(circle({120, 140}, 2.5f), hex(0x2E8A3A));
    c.fill(circle({136, 140}, 2.5f), hex(0x2E8A3A));
    return finish(c);
}

Canvas penguin() {
    Color navy = hex(0x263556);
    Canvas c = badge(hex(0x1F6FE8));
    bust(c, navy);
    blob(c, ellipse({128, 300}, {58, 70}), hex(0xF4F6FB), 0.f);
    // Three head feathers fan out around straight up, which is -90 degrees, each tilted by its own
    // angle. The middle one reaches y = 52, 12 px above the head painted over it.
    for (float angle : {-20.f, 0.f, 20.f}) {
        flat(c, ellipse(polar({128, 76}, 10.f, -90.f + angle), {5, 14}, angle), navy);
    }
    blob(c, ellipse({128, 140}, {80, 76}), navy);
    flat(c,
         unite({circle({104, 146}, 40.f), circle({152, 146}, 40.f), ellipse({128, 172}, {52, 30})}),
         hex(0xF4F6FB));
    eyes(c, {128, 142}, 27.f);
    cheeks(c, {128, 166}, 50.f);
    blob(c, offset(polygon({{116, 160}, {140, 160}, {128, 176}}), 3.f), hex(0xFF8A1F), 2.f);
    return finish(c);
}

Canvas bunny() {
    Color fur = hex(0xF3ECF8);
    Canvas c = badge(hex(0xFF3CAC));
    bust(c, fur);
    // The ears lean by 10 degrees, and mirroring reverses the lean for the other side.
    ears(c, ellipse({96, 64}, {21, 58}, -10.f), fur, ellipse({96, 68}, {10, 42}, -10.f),
         hex(0xFFB3C7));
    blob(c, ellipse({128, 152}, {80, 68}), fur);
    eyes(c, {128, 146}, 31.f);
    cheeks(c, {128, 170}, 54.f);
    c.fill(ellipse({128, 166}, {8, 5.5f}), hex(0xFF6F91));
    catMouth(c, {128, 172}, 0.9f);
    // The white box is 2 px smaller on each side than the ink one, which leaves an outline; the
    // thin line then splits it into two teeth.
    c.fill(box({128, 185}, {9, 7}, 2.f), kInk);
    c.fill(box({128, 185}, {7, 5}, 1.5f), hex(0xFFFFFF));
    c.fill(segment({128, 180}, {128, 190}, 0.8f), kInk, 0.6f);
    return finish(c);
}

Canvas robot() {
    Color metal = hex(0xC9D1F0), cyan = hex(0x27E1FF);
    Canvas c = badge(hex(0xFF2E4D));
    bust(c, metal);
    c.fill(segment({128, 72}, {128, 42}, 3.5f), hex(0x7F8BB8));
    // The glow has its own canvas so that the blur softens only these shapes and not the portrait.
    Canvas glow(256, 256);
    glow.fill(circle({128, 38}, 14.f), hex(0xFF3CAC));
    glow.fill(ellipse({104, 128}, {16, 18}), cyan);
    glow.fill(ellipse({152, 128}, {16, 18}), cyan);
    glow.blur(6.f);
    for (float x : {46.f, 210.f}) {
        blob(c, box({x, 136}, {12, 24}, 6.f), hex(0x7F8BB8));
    }
    blob(c, box({128, 138}, {80, 66}, 28.f), metal);
    flat(c, box({128, 128}, {58, 28}, 20.f), hex(0x151A33));
    // The glow has to go on after the head and the dark visor, which would cover it, and before
    // the crisp bulb and eyes, which sit on top.
    c.composite(glow);
    blob(c, circle({128, 38}, 10.f), hex(0xFF3CAC), 0.f);
    for (float x : {104.f, 152.f}) {
        c.fill(ellipse({x, 128}, {10, 13}), cyan);
        c.fill(ellipse({x, 126}, {5, 7}), hex(0xE8FDFF));
    }
    flat(c, box({128, 178}, {28, 10}, 5.f), hex(0x151A33));
    for (float x : {114.f, 128.f, 142.f}) {
        c.fill(segment({x, 173}, {x, 183}, 2.f), cyan, 0.8f);
    }
    c.fill(circle({66, 96}, 4.f), hex(0x7F8BB8));
    c.fill(circle({190, 96}, 4.f), hex(0x7F8BB8));
    return finish(c);
}

}  // namespace

// The position in the list is the file name: cat is 1, robot is 8, and the portraits from
// moreAvatars follow from 9. Inserting one anywhere but at the end renumbers those after it.
void paintAvatars(Output& out) {
    std::vector<Canvas> portraits = {cat(),  bear(),    panda(), fox(),
                                     frog(), penguin(), bunny(), robot()};
    for (Canvas& c : moreAvatars()) {
        portraits.push_back(std::move(c));
    }
    for (size_t i = 0; i < portraits.size(); ++i) {
        out.save(portraits[i], "Sprites/avatars/" + std::to_string(i + 1));
    }
}

}  // namespace spritegen
