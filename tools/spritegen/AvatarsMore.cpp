/*
 * Paints the second group of portraits and returns them as a list, leaving the saving to
 * paintAvatars. The characters use the same kit and the same back-to-front order as the first
 * group, from badge to finish, but several draw their own eyes or mouth where the shared ones
 * don't suit the face. Pairs are usually written as a loop over two x positions or over a side of
 * -1 and 1, which keeps both halves of a face in step.
 */
#include "AvatarKit.h"
#include "BallPainter.h"
#include "Painters.h"

// Avatar portraits, part two: alien, owl, tiger, monkey, koala, pig, lion, ball buddy.
namespace spritegen {

namespace {

using namespace sdf;
using namespace avatar;
using glm::vec2;

Canvas alien() {
    Color skin = hex(0x7CF57C);
    Canvas c = badge(hex(0xFF3CAC));
    bust(c, skin);
    // Both glows are gathered on a separate canvas and blurred once, so the stalks stay sharp.
    Canvas glow(256, 256);
    for (float side : {-1.f, 1.f}) {
        vec2 tip(128.f + side * 46.f, 40.f);
        // The stalks start at y = 84, inside the head, which is painted later and hides their
        // lower ends.
        c.fill(segment({128.f + side * 26.f, 84.f}, tip, 3.5f), scaleRgb(skin, 0.6f));
        glow.fill(circle(tip, 13.f), hex(0xFFD23F));
    }
    glow.blur(5.f);
    c.composite(glow);
    // The bulbs need a second loop because they must cover the glow just composited.
    for (float side : {-1.f, 1.f}) {
        blob(c, circle({128.f + side * 46.f, 40.f}, 9.f), hex(0xFFD23F), 0.f);
    }
    // A wide ellipse joined to a narrower one below gives a broad skull and a small chin; as one
    // shape they get a single rim with no seam.
    blob(c, unite(ellipse({128, 126}, {80, 64}), ellipse({128, 164}, {56, 46})), skin);
    for (float side : {-1.f, 1.f}) {
        vec2 e(128.f + side * 32.f, 140.f);
        // Multiplying the tilt by `side` makes the eyes slant symmetrically.
        c.fill(ellipse(e, {24, 15}, side * -28.f), kInk);
        // The glints move outwards with `side`, and the extra -2 shifts both to the left: they
        // land at x = 90 and 162.
        c.fill(circle(e + vec2(side * 4.f - 2.f, -5.f), 5.f), hex(0xFFFFFF));
        c.fill(circle(e + vec2(side * -8.f, 4.f), 2.2f), hex(0xFFFFFF), 0.7f);
    }
    smile(c, {128, 184}, 18.f, 3.f);
    cheeks(c, {128, 170}, 54.f, 0.8f);
    return finish(c);
}

Canvas owl() {
    Color feathers = hex(0x8A6A4A), face = hex(0xD7B48A);
    Canvas c = badge(hex(0x27E1FF));
    bust(c, feathers);
    // Two rows of small curved feather marks on the chest. They start below y = 216, where the
    // head painted later ends, so they stay visible.
    for (float y : {226.f, 246.f}) {
        for (float x : {108.f, 128.f, 148.f}) {
            c.fill(arc({x, y - 10.f}, 9.f, 30.f, 120.f, 2.2f), face, 0.8f);
        }
    }
    Shape tuft = offset(polygon({{60, 102}, {62, 48}, {100, 82}}), 5.f);
    blob(c, tuft, feathers);
    blob(c, mirrorX(tuft, 128.f), feathers);
    blob(c, ellipse({128, 142}, {84, 74}), feathers);
    // The two discs overlap, since one reaches x = 133 and the other starts at 123, and the union
    // turns them into one face mask.
    flat(c, unite(circle({98, 136}, 35.f), circle({158, 136}, 35.f)), face);
    // Each smaller circle sits 1 px lower than the one around it, so the gaze drops slightly.
    for (float x : {98.f, 158.f}) {
        c.fill(circle({x, 136}, 24.f), hex(0xFFFFFF));
        c.fill(circle({x, 137}, 15.f), hex(0xFFB020));
        c.fill(circle({x, 138}, 9.f), kInk);
        c.fill(circle({x + 4.f, 133}, 3.5f), hex(0xFFFFFF));
    }
    blob(c, offset(polygon({{120, 160}, {136, 160}, {128, 180}}), 3.f), hex(0xFF8A1F), 2.f);
    return finish(c);
}

Canvas tiger() {
    Color fur = hex(0xFF9A2E), white = hex(0xFFF6EA), stripe = hex(0x3A2418);
    Canvas c = badge(hex(0x1F6FE8));
    bust(c, fur);
    for (float x : {70.f, 186.f}) {
        blob(c, circle({x, 84}, 24.f), fur);
        flat(c, circle({x, 86}, 12.f), stripe);
    }
    blob(c, ellipse({128, 142}, {84, 70}), fur);
    for (auto [x, angle] : {std::pair{128.f, 0.f}, {108.f, -16.f}, {148.f, 16.f}}) {
        flat(c, offset(polygon({{x - 6.f, 76.f}, {x + 6.f, 76.f}, {x, 100.f}}), 1.5f), stripe);
        (void)angle;
    }
    // Cheek stripes are triangles with their base at the widest part of the head, x = 44 and 212,
    // and their points 26 px further in.
    for (float side : {-1.f, 1.f}) {
        for (float y : {128.f, 148.f}) {
            float x = 128.f + side * 84.f;
            flat(c, offset(polygon({{x, y - 6.f}, {x, y + 6.f}, {x - side * 26.f, y + 2.f}}), 1.5f),
                 stripe);
        }
    }
    flat(c,
         unite({ellipse({108, 168}, {26, 18}), ellipse({148, 168}, {26, 18}),
                ellipse({128, 182}, {22, 12})}),
         white);
    eyes(c, {128, 134}, 32.f);
    c.fill(offset(polygon({{120, 154}, {136, 154}, {128, 163}}), 3.f), hex(0xFF6F91));
    catMouth(c, {128, 168});
    return finish(c);
}

Canvas monkey() {
    Color fur = hex(0x8A5A3A), face = hex(0xF0C8A0);
    Canvas c = badge(hex(0x3DF58A));
    bust(c, fur);
    for (float x : {52.f, 204.f}) {
        blob(c, circle({x, 140}, 25.f), fur);
        flat(c, circle({x, 140}, 14.f), face);
    }
    blob(c, circle({128, 136}, 78.f), fur);
    // The tufts come after the head, in the same fur colour and without a rim, so they cover its
    // outline and grow out of it. Their centres lie 76 px from the middle and they are 14 px long
    // each way, so they rise 12 px above the 78 px head.
    for (float angle : {-25.f, 0.f, 25.f}) {
        flat(c, ellipse(polar({128, 136}, 76.f, -90.f + angle), {6, 14}, angle), fur);
    }
    flat(c,
         unite({circle({104, 130}, 31.f), circle({152, 130}, 31.f), ellipse({128, 168}, {50, 34})}),
         face);
    eyes(c, {128, 130}, 26.f);
    c.fill(circle({121, 155}, 3.f), kInk);
    c.fill(circle({135, 155}, 3.f), kInk);
    // A wider grin than the shared smile gives: the bottom 100 degrees of a circle, lowest at y =
    // 180.
    c.fill(arc({128, 156}, 24.f, 40.f, 100.f, 3.5f), kInk);
    cheeks(c, {128, 166}, 48.f, 0.8f);
    return finish(c);
}

Canvas koala() {
    Color fur = hex(0x9AA4B8), fluff = hex(0xF0F2F8);
    Canvas c = badge(hex(0xFF8A1F));
    bust(c, fur);
    for (float x : {58.f, 198.f}) {
        blob(c, circle({x, 98}, 40.f), fur);
        // The fluff sits 4 px towards the middle and 4 px lower than the ear, leaving a thicker
        // band of fur on the outside.
        flat(c, circle({x + (x < 128 ? 4.f : -4.f), 102}, 25.f), fluff);
    }
    blob(c, ellipse({128, 146}, {80, 70}), fur);
    eyes(c, {128, 138}, 38.f, 0.9f);
    cheeks(c, {128, 170}, 60.f);
    c.fill(ellipse({128, 162}, {17, 23}), hex(0x3A3040));
    c.fill(ellipse({122, 152}, {5, 7}), hex(0xFFFFFF), 0.5f);
    smile(c, {128, 196}, 16.f, 3.f);
    return finish(c);
}

Canvas pig() {
    Color skin = hex(0xFF9EC0), snout = hex(0xFF7FA8);
    Canvas c = badge(hex(0x8A5CFF));
    bust(c, skin);
    // The ear is kept as a shape so that the same outline can be painted and mirrored; it has no
    // inner colour, so the shared helper isn't needed.
    Shape ear = offset(polygon({{66, 104}, {68, 52}, {110, 86}}), 6.f);
    blob(c, ear, skin);
    blob(c, mirrorX(ear, 128.f), skin);
    blob(c, ellipse({128, 146}, {84, 70}), skin);
    eyes(c, {128, 132}, 36.f);
    cheeks(c, {128, 164}, 62.f);
    // The snout goes over the cheeks, with a thinner rim than the head has.
    blob(c, ellipse({128, 166}, {30, 21}), snout, 2.f);
    c.fill(ellipse({118, 166}, {4.5f, 7}), hex(0x8A2A4A));
    c.fill(ellipse({138, 166}, {4.5f, 7}), hex(0x8A2A4A));
    smile(c, {128, 196}, 16.f, 3.f);
    return finish(c);
}

Canvas lion() {
    Color mane = hex(0xC8661E), fur = hex(0xF2B13B), muzzle = hex(0xFFE4B0);
    Canvas c = badge(hex(0xFF2E4D));
    bust(c, fur);
    // The spikes reach 106 px plus 6 of rounding and 3 of rim, 115 in all, from a centre 12 px
    // below the badge's. That makes 127, the radius finish clips to, so a larger mane would be cut
    // off.
    blob(c, offset(star({128, 140}, 106.f, 88.f, 14), 6.f), mane);
    for (float x : {76.f, 180.f}) {
        blob(c, circle({x, 92}, 18.f), fur);
    }
    blob(c, ellipse({128, 146}, {74, 66}), fur);
    flat(c, unite({ellipse({110, 170}, {22, 16}), ellipse({146, 170}, {22, 16})}), muzzle);
    eyes(c, {128, 138}, 30.f);
    c.fill(offset(polygon({{119, 156}, {137, 156}, {128, 166}}), 3.f), hex(0x6A3418));
    catMouth(c, {128, 171});
    cheeks(c, {128, 160}, 54.f, 0.8f);
    return finish(c);
}

Canvas ballBuddy() {
    Canvas c = badge(hex(0x27E1FF));
    bust(c, hex(0xFF3CAC));
    // Collar in two layers: the ball covers everything down to y = 227 in the middle, so only the
    // lower tips show, white to 240 and pink to 230.
    c.fill(polygon({{104, 210}, {152, 210}, {128, 240}}), hex(0xFFFFFF));
    c.fill(polygon({{112, 210}, {144, 210}, {128, 230}}), hex(0xFF3CAC));
    // A disc 3 px larger than the ball stands in for the rim that blob would draw.
    c.fill(circle({128, 140}, 87.f), hex(0x7A3A10));
    drawBall(c, ballSkins().front(), {128, 140}, 84.f, {56.f, -20.f, -16.f});
    // The headband is part of a large circle centred below the face, with its highest point at y =
    // 80. Its ends would run about 96 px from the ball's centre, so the intersection trims them at
    // 85.
    Shape band = intersect(arc({128, 250}, 170.f, 238.f, 64.f, 11.f), circle({128, 140}, 85.f));
    c.fill(offset(band, 2.5f), hex(0x151A33), 0.6f);
    c.fill(band, hex(0xFFFFFF));
    // The pink stripe follows the same curve with less thickness and needs the same trimming, or
    // it would stick out past the band.
    c.fill(intersect(arc({128, 250}, 170.f, 238.f, 64.f, 3.f), circle({128, 140}, 85.f)),
           hex(0xFF3CAC));
    for (float x : {100.f, 156.f}) {
        c.fill(ellipse({x, 136}, {13, 16}), hex(0xFFFFFF));
        c.fill(ellipse({x + 1.f, 138}, {9, 12}), kInk);
        c.fill(circle({x + 4.f, 133}, 3.5f), hex(0xFFFFFF));
    }
    cheeks(c, {128, 164}, 56.f);
    c.fill(arc({128, 150}, 26.f, 30.f, 120.f, 4.f), kInk);
    return finish(c);
}

}  // namespace

// Order matters: paintAvatars appends this list to its own eight, so alien becomes file 9 and ball
// buddy 16.
std::vector<Canvas> moreAvatars() {
    std::vector<Canvas> out;
    out.push_back(alien());
    out.push_back(owl());
    out.push_back(tiger());
    out.push_back(monkey());
    out.push_back(koala());
    out.push_back(pig());
    out.push_back(lion());
    out.push_back(ballBuddy());
    return out;
}

}  // namespace spritegen
