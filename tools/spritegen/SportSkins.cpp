/*
 * Paints the sport and pattern skins, each from a point on the ball and the sample width `aa`.
 * Most painters make a base colour from noise, longitude and latitude, often add the leather
 * grain, and pass it to `seamed` with the seams found at that point. Longitude jumps by a full
 * turn at its cut, so patterns built on it repeat a whole number of times around the ball; another
 * count would leave a visible break.
 */
#include <glm/geometric.hpp>

#include <cmath>

#include "BallPatterns.h"
#include "Noise.h"

namespace spritegen::patterns {

namespace {

constexpr float kSeam = 0.028f;  // seam half-width, radians (about 3.2 degrees wide in all)
const Color kSeamDark = hex(0x1A1410);

float longitude(glm::vec3 p) {
    return std::atan2(p.z, p.x);
}
float latitude(glm::vec3 p) {
    // Rounding can push y just past 1, where asin gives NaN.
    return std::asin(std::clamp(p.y, -1.f, 1.f));
}

Color grain(Color c, glm::vec3 p) {
    return scaleRgb(c, pebble(p));
}

}  // namespace

// A brightness factor: 0.95 near a feature point, rising to 1.02 between the points.
float pebble(glm::vec3 p) {
    noise::Cells c = noise::cells(p * 38.f, 0.9f, 11);
    return 0.95f + 0.07f * smoothstep(0.15f, 0.55f, c.f1);
}

Surface classic(glm::vec3 p, float aa) {
    // Leather is never one flat colour: a slow mottling keeps the ball from looking plastic.
    float mottle = noise::fbm(p * 2.5f, 3, 1);
    Color base = mix(hex(0xE8742C), hex(0xD9621F), clamp01(0.5f + mottle));
    return {seamed(grain(base, p), kSeamDark, seamsAt(p), kSeam, aa)};
}

Surface gold(glm::vec3 p, float aa) {
    // The noise changes four times faster along y, which flattens the sheen into horizontal
    // streaks.
    float sheen = noise::fbm(p * glm::vec3(1.5f, 6.f, 1.5f), 3, 2);
    Color base = mix(hex(0xF2C94C), hex(0xC9962B), clamp01(0.5f + sheen * 0.8f));
    return {seamed(base, hex(0x4A3210), seamsAt(p), kSeam * 0.9f, aa)};
}

Surface royal(glm::vec3 p, float aa) {
    Seams s = seamsAt(p);
    // The parity of the three low bits of the panel number. Panels that differ in one of these
    // bits get opposite colours: 1 is blue, 3 is white.
    int parity = ((s.panel >> 2) ^ (s.panel >> 1) ^ s.panel) & 1;
    Color base = parity ? hex(0x1F4FD8) : hex(0xF4F6FB);
    return {seamed(grain(base, p), hex(0x0B1026), s, kSeam, aa)};
}

Surface rainbow(glm::vec3 p, float aa) {
    // Bands from pole to pole of a tilted axis, so one side shows the whole spectrum.
    glm::vec3 axis = glm::normalize(glm::vec3(0.8f, 1.f, -0.3f));
    float t = std::acos(std::clamp(glm::dot(p, axis), -1.f, 1.f)) / 3.14159265f;
    // The hue advances 1.6 turns from pole to pole, so half the ball already spans 0.8 of the
    // colour wheel.
    Color base = hsv(-0.02f + t * 1.6f, 0.78f, 0.98f);
    return {seamed(grain(base, p), kSeamDark, seamsAt(p), kSeam, aa)};
}

Surface camo(glm::vec3 p, float aa) {
    // Three independent noise fields, one for each patch colour. The narrow thresholds keep the
    // patches crisp, and later colours lie on top.
    float a = noise::fbm(p * 2.3f, 4, 21);
    float b = noise::fbm(p * 2.9f + 5.f, 4, 22);
    float c = noise::fbm(p * 3.4f - 3.f, 4, 23);
    Color col = hex(0x6B7A3A);
    col = mix(col, hex(0xB5A878), smoothstep(0.10f, 0.13f, a));
    col = mix(col, hex(0x5A4226), smoothstep(0.12f, 0.15f, b));
    col = mix(col, hex(0x2B3420), smoothstep(0.16f, 0.19f, c));
    return {seamed(grain(col, p), hex(0x151710), seamsAt(p), kSeam, aa)};
}

Surface candy(glm::vec3 p, float aa) {
    // Peppermint spiral: stripes that wind from pole to pole.
    float s = longitude(p) / 6.2831853f * 5.f + latitude(p) / 3.14159265f * 4.f;
    float f = s - std::floor(s);
    float edge = aa * 4.f;
    float red = smoothstep(0.25f - edge, 0.25f + edge, f) *
                (1.f - smoothstep(0.75f - edge, 0.75f + edge, f));
    Color base = mix(hex(0xFDF4F6), hex(0xFF2E4D), red);
    return {seamed(base, hex(0x7A0F22), seamsAt(p), kSeam * 0.8f, aa)};
}

Surface checker(glm::vec3 p, float aa) {
    float u = longitude(p) / 6.2831853f * 12.f;
    float v = latitude(p) / 3.14159265f * 6.f;
    // Soft edges on both axes, widened near the poles where the squares shrink.
    float eu = aa * 12.f / 6.2831853f / std::max(0.15f, std::cos(latitude(p)));
    float ev = aa * 6.f / 3.14159265f;
    // 1 in the second half of each period and 0 in the first. The last term softens the wrap: f
    // near 0 and f near 1 both give 0.5, so the edge is continuous. Two squares fit in a period,
    // hence 24 around the ball and 12 from pole to pole.
    auto square = [](float x, float e) {
        float f = x - std::floor(x);
        return smoothstep(0.5f - e, 0.5f + e, f) - smoothstep(1.f - e, 1.f + e, f) +
               (1.f - smoothstep(-e, e, f));
    };
    float su = square(u, eu) * 2.f - 1.f;
    float sv = square(v, ev) * 2.f - 1.f;
    // The product is positive where both signs agree, which yields the alternating squares.
    Color base = mix(hex(0x15161C), hex(0xF4F6FB), 0.5f + 0.5f * su * sv);
    return {seamed(base, hex(0xFF8A1F), seamsAt(p), kSeam, aa)};
}

Surface neon(glm::vec3 p, float aa) {
    Seams s = seamsAt(p);
    Color body = grain(hex(0x151A33), p);
    float meridian = std::min(s.meridianX, s.meridianZ);
    Surface out{body};
    Color cyan = hex(0x27E1FF), magenta = hex(0xFF3CAC);
    float coreM = band(meridian, kSeam * 0.7f, aa);
    float coreC = band(s.curved, kSeam * 0.7f, aa);
    // The halo fades with distance: at 0.05 from the seam 0.55 has dropped to about 0.2.
    float glowM = std::exp(-meridian / 0.05f) * 0.55f;
    float glowC = std::exp(-s.curved / 0.05f) * 0.55f;
    out.albedo = mix(mix(body, cyan, coreM), magenta, coreC);
    // One emissive colour has to serve both seams, so the stronger halo wins.
    if (glowM > glowC) {
        out.emissive = withAlpha(mix(cyan, hex(0xFFFFFF), coreM * 0.5f), std::max(coreM, glowM));
    } else {
        out.emissive = withAlpha(mix(magenta, hex(0xFFFFFF), coreC * 0.4f), std::max(coreC, glowC));
    }
    return out;
}

Surface tiger(glm::vec3 p, float aa) {
    float warp = noise::fbm(p * 2.f, 3, 41);
    float s = std::sin(longitude(p) * 13.f + warp * 3.f + p.y * 1.5f);
    // Stripes taper towards the poles and break up a little along their length.
    float width = 0.62f + 0.3f * std::abs(p.y) + 0.2f * noise::fbm(p * 6.f, 2, 42);
    float stripe = smoothstep(width - aa * 10.f, width + aa * 10.f, s);
    Color base = mix(hex(0xFF9A2E), hex(0xF07A1A), clamp01(0.5f + warp));
    // A cream belly at the bottom; the stripes are mixed in afterwards and run across it.
    base = mix(base, hex(0xFFE2B0), smoothstep(0.6f, 0.95f, -p.y) * 0.7f);
    return {seamed(grain(mix(base, hex(0x17110C), stripe), p), kSeamDark, seamsAt(p), kSeam, aa)};
}

Surface zebra(glm::vec3 p, float aa) {
    float warp = noise::fbm(p * 1.6f, 4, 51);
    // Over the height of the ball p.y * 8 covers 16 half waves, about eight black bands, which the
    // noise and the longitude term bend.
    float s =
        std::sin((p.y * 8.f + warp * 2.6f + 0.6f * std::sin(longitude(p) * 2.f)) * 3.14159265f);
    float black = smoothstep(-aa * 12.f, aa * 12.f, s - 0.1f);
    Color base = mix(hex(0xF6F4EE), hex(0x141414), black);
    return {seamed(grain(base, p), hex(0xFF3CAC), seamsAt(p), kSeam * 0.8f, aa)};
}

Surface polka(glm::vec3 p, float aa) {
    noise::Cells c = noise::cells(p * 3.6f, 0.35f, 61);
    // The feature points lie in space, not on the surface, so the ball cuts their spheres at
    // different depths and the dots vary in size.
    float dot = 1.f - smoothstep(0.24f - aa * 3.6f, 0.24f + aa * 3.6f, c.f1);
    Color base = mix(hex(0xFF3CAC), hex(0xFFF3FA), dot);
    return {seamed(grain(base, p), hex(0x6A0F45), seamsAt(p), kSeam, aa)};
}

Surface watermelon(glm::vec3 p, float aa) {
    float warp = noise::fbm(p * 3.f, 3, 71);
    float s = std::sin(longitude(p) * 8.f + warp * 2.2f);
    float dark = smoothstep(-0.1f - aa * 8.f, -0.1f + aa * 8.f, s);
    Color light = mix(hex(0x8FD65A), hex(0x6FC047), clamp01(0.5f + warp));
    Color base = mix(light, hex(0x1F6B2C), dark);
    return {seamed(base, hex(0x0E2E14), seamsAt(p), kSeam * 0.8f, aa)};
}

Surface beach(glm::vec3 p, float aa) {
    static const Color gores[6] = {hex(0xFF2E4D), hex(0xFFD23F), hex(0x1F6FE8),
                                   hex(0xF4F6FB), hex(0x2ECC71), hex(0xFF8A1F)};
    float u = (longitude(p) + 3.14159265f) / 6.2831853f * 6.f;
    // At longitude pi u reaches 6, which the remainder folds back to gore 0.
    int i = static_cast<int>(std::floor(u)) % 6;
    float f = u - std::floor(u);
    float e = aa * 6.f / 6.2831853f / std::max(0.2f, std::cos(latitude(p)));
    // Each side of a border mixes in half of its neighbour there, so both sides meet at the same
    // colour. Adding 5 instead of subtracting 1 keeps the index from going negative.
    Color c = mix(gores[(i + 5) % 6], gores[i], smoothstep(-e, e, f));
    c = mix(c, gores[(i + 1) % 6], smoothstep(1.f - e, 1.f + e, f));
    // White caps over both poles with a thin ring.
    float cap = std::abs(p.y);
    c = mix(c, hex(0xC9D1F0), band(std::abs(cap - 0.93f), 0.006f, aa));
    c = mix(c, hex(0xFFFFFF), smoothstep(0.935f, 0.935f + aa, cap));
    return {c};
}

Surface midnight(glm::vec3 p, float aa) {
    float sheen = noise::fbm(p * 3.f, 3, 81);
    Color body = mix(hex(0x121218), hex(0x1C1C26), clamp01(0.5f + sheen));
    Seams s = seamsAt(p);
    // Body and seam share one sheen value, so both shift tone in the same places.
    Color goldSeam = mix(hex(0xFFD23F), hex(0xC9962B), clamp01(0.5f + sheen));
    return {mix(grain(body, p), goldSeam, band(s.nearest, kSeam * 0.85f, aa))};
}

}  // namespace spritegen::patterns
