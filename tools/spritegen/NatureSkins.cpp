/*
 * Paints ball surfaces modelled on natural things, each computed from a point on the ball and the
 * sample width `aa` alone. A painter builds its colours from 3D noise and cell borders and layers
 * them back to front, so a later mix covers an earlier one. Where cell distances are measured at p
 * times a scale, `aa` has to be multiplied by that scale too, or edges come out too sharp or too
 * soft.
 */
#include <glm/geometric.hpp>

#include <cmath>

#include "BallPatterns.h"
#include "Noise.h"

namespace spritegen::patterns {

namespace {

constexpr float kSeam = 0.026f;

// The stops must be non-empty, ascending and start at 0, because a `t` below the first stop would
// extrapolate. With the stops of `fire`, t = 0.425 falls between 0.3 and 0.55 and gives 0.125 /
// 0.25, an even blend of those two colours.
Color ramp(const std::vector<std::pair<float, Color>>& stops, float t) {
    t = clamp01(t);
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            float span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
        }
    }
    return stops.back().second;
}

// Point stars from jittered cells: `scale` cells per unit, a star in about `density` of them.
float stars(glm::vec3 p, float scale, float density, float size, std::uint32_t seed, float aa) {
    noise::Cells c = noise::cells(p * scale, 0.8f, seed);
    if (c.id > density) {
        return 0.f;
    }
    // Cells that get here have an id of at most `density`, so id / density serves as a second 0..1
    // roll: radii run from 0.5 to 1.5 times `size`, in cell units.
    float r = size * (0.5f + c.id / density);
    return 1.f - smoothstep(r - aa * scale, r + aa * scale, c.f1);
}

}  // namespace

Surface galaxy(glm::vec3 p, float aa) {
    // Three noise fields bend the position, which makes the clouds curl. Stars and seams read the
    // plain `p` and stay undistorted.
    glm::vec3 q =
        p + 0.6f * glm::vec3(noise::fbm(p * 1.5f, 3, 91), noise::fbm(p * 1.5f + 4.f, 3, 92),
                             noise::fbm(p * 1.5f - 4.f, 3, 93));
    float cloudA = smoothstep(-0.1f, 0.6f, noise::fbm(q * 2.f, 5, 94));
    float cloudB = smoothstep(0.0f, 0.7f, noise::fbm(q * 2.4f + 9.f, 5, 95));
    Color col =
        mix(hex(0x070622), hex(0x1B1450), clamp01(0.5f + 0.5f * noise::fbm(p * 1.2f, 2, 96)));
    col = mix(col, hex(0xE0208C), cloudA * 0.85f);
    col = mix(col, hex(0x36C0F0), cloudB * 0.7f);
    col = mix(col, hex(0xF5D0FF), cloudA * cloudB * 0.5f);
    // Scale 22 gives small, dense stars and scale 7 larger, sparser ones: 0.06 / 7 is nearly three
    // times 0.07 / 22.
    float s = std::max(stars(p, 22.f, 0.35f, 0.07f, 97, aa), stars(p, 7.f, 0.22f, 0.06f, 98, aa));
    Surface out{mix(col, hex(0xFFFFFF), s)};
    out.emissive = withAlpha(hex(0xFFFFFF), s * 0.8f);
    Seams seams = seamsAt(p);
    out.albedo = mix(out.albedo, hex(0x05040F), band(seams.nearest, kSeam * 0.7f, aa) * 0.85f);
    return out;
}

Surface fire(glm::vec3 p, float aa) {
    float flame = noise::fbm(glm::vec3(p.x * 3.f, p.y * 1.6f - 0.4f, p.z * 3.f), 5, 101);
    // Without noise t is 1.07 at y = -1, 0.62 at the equator and 0.17 at y = 1, so the flames are
    // palest at the bottom and darkest at the top.
    float t = 0.62f - p.y * 0.45f + flame * 0.6f;
    Color col = ramp({{0.f, hex(0x3A0A10)},
                      {0.3f, hex(0xB3141E)},
                      {0.55f, hex(0xFF5A1F)},
                      {0.78f, hex(0xFFB020)},
                      {1.f, hex(0xFFF2A8)}},
                     t);
    Surface out{col};
    out.emissive = withAlpha(col, smoothstep(0.6f, 1.f, t) * 0.5f);
    out.albedo = mix(out.albedo, hex(0x1A0806), band(seamsAt(p).nearest, kSeam, aa));
    return out;
}

Surface ice(glm::vec3 p, float aa) {
    float frost = noise::fbm(p * 4.f, 4, 111);
    Color col = mix(hex(0x8FDAF7), hex(0xD8F6FF), clamp01(0.5f + frost));
    noise::Cells c = noise::cells(p * 3.2f, 1.f, 112);
    // f2 - f1 is zero on the border between two cells and can change twice as fast as the
    // position, hence the factor 2 beside the scale.
    float crack = 1.f - smoothstep(0.02f, 0.02f + aa * 3.2f * 2.f, c.f2 - c.f1);
    noise::Cells fine = noise::cells(p * 8.f, 1.f, 113);
    float fineCrack = 1.f - smoothstep(0.015f, 0.015f + aa * 8.f * 2.f, fine.f2 - fine.f1);
    col = mix(col, hex(0xFFFFFF), std::max(crack * 0.9f, fineCrack * 0.35f));
    col = mix(col, hex(0x1F5F8F), band(seamsAt(p).nearest, kSeam, aa));
    return {col};
}

Surface lava(glm::vec3 p, float aa) {
    glm::vec3 q =
        p * 2.6f + 0.35f * glm::vec3(noise::fbm(p * 3.f, 3, 121), noise::fbm(p * 3.f + 2.f, 3, 122),
                                     noise::fbm(p * 3.f - 2.f, 3, 123));
    noise::Cells c = noise::cells(q, 1.f, 124);
    float gap = c.f2 - c.f1;
    // The cell borders are the glowing cracks. A gap of 0.075 is halfway from 0.03 to 0.12, so
    // `hot` is 0.5 and the emission 0.425.
    float hot = 1.f - smoothstep(0.03f, 0.12f, gap);
    float core = 1.f - smoothstep(0.0f, 0.045f + aa * 2.6f, gap);
    Color rock =
        mix(hex(0x1C1416), hex(0x34282A), c.id * 0.8f + 0.1f * noise::fbm(p * 9.f, 2, 125));
    Color glow = mix(hex(0xFF5A1F), hex(0xFFD23F), core);
    Surface out{mix(rock, glow, hot)};
    out.emissive = withAlpha(glow, hot * 0.85f);
    return out;
}

Surface planet(glm::vec3 p, float aa) {
    float land = noise::fbm(p * 1.5f, 6, 131) + 0.01f;
    float lat = std::abs(p.y);
    // The shoreline is the height 0.03; the ocean colour below reaches its lightest at that same
    // height, so the two must move together.
    float coast = smoothstep(0.03f - aa * 2.f, 0.03f + aa * 2.f, land);
    Color ocean = mix(hex(0x0E3C9E), hex(0x2F7FE8), smoothstep(-0.3f, 0.03f, land));
    Color ground = mix(hex(0x3DA35D), hex(0x2B7A44), clamp01(land * 2.f));
    ground =
        mix(ground, hex(0xD4BC7A), smoothstep(0.3f, 0.05f, lat) * smoothstep(0.1f, 0.3f, land));
    Color col = mix(ocean, ground, coast);
    // Ice goes over land and sea alike, and the noise added to the latitude makes its rim ragged.
    // Clouds come last and cover at most 60 %.
    col =
        mix(col, hex(0xF4F8FF), smoothstep(0.8f, 0.86f, lat + 0.08f * noise::fbm(p * 6.f, 2, 132)));
    float cloud = smoothstep(0.12f, 0.45f, noise::fbm(p * 2.6f + glm::vec3(3.f), 5, 133));
    return {mix(col, hex(0xFFFFFF), cloud * 0.6f)};
}

Surface smiley(glm::vec3 p, float aa) {
    Color col = mix(hex(0xFFD23F), hex(0xFFB020), smoothstep(-0.2f, -1.f, p.y));
    col = scaleRgb(col, pebble(p) * 0.5f + 0.5f);
    // The face, on the +z side, in stereographic coordinates (1 at 90 degrees from the centre).
    if (p.z > 0.f) {
        // The projection divides by 1 + z, which reaches zero at the back of the ball. With z
        // above 0, q stays inside the unit circle.
        glm::vec2 q(p.x / (1.f + p.z), p.y / (1.f + p.z));
        float px = aa;  // one sample in face units (close to the centre)
        auto ellipse = [&](glm::vec2 c, glm::vec2 r) {
            glm::vec2 d = (q - c) / r;
            float k = glm::length(d);
            // An approximate distance: 0 on the edge, negative inside, and -0.065 at the centre of
            // an eye.
            return (k - 1.f) * std::min(r.x, r.y);
        };
        float eyes = std::min(ellipse({-0.17f, 0.16f}, {0.065f, 0.11f}),
                              ellipse({0.17f, 0.16f}, {0.065f, 0.11f}));
        glm::vec2 m = q - glm::vec2(0.f, 0.06f);
        float r = glm::length(m);
        float angle = std::atan2(-m.y, m.x);  // below the centre is positive
        // The mouth is a stroke on a circle of radius 0.3, from about 26 to 154 degrees; its
        // lowest point is q = (0, -0.24). Outside that span 1 means far away, and the discs at e1
        // and e2 round the ends.
        float smile = angle > 0.45f && angle < 2.69f ? std::abs(r - 0.3f) - 0.04f : 1.f;
        glm::vec2 e1 = glm::vec2(std::cos(0.45f), -std::sin(0.45f)) * 0.3f;
        glm::vec2 e2 = glm::vec2(std::cos(2.69f), -std::sin(2.69f)) * 0.3f;
        smile = std::min({smile, glm::length(m - e1) - 0.04f, glm::length(m - e2) - 0.04f});
        float ink = 1.f - smoothstep(-px, px, std::min(eyes, smile));
        col = mix(col, hex(0x3A2408), ink);
        float cheeks = std::min(ellipse({-0.33f, -0.06f}, {0.08f, 0.05f}),
                                ellipse({0.33f, -0.06f}, {0.08f, 0.05f}));
        col = mix(col, hex(0xFF7A6B), (1.f - smoothstep(-px * 4.f, px * 4.f, cheeks)) * 0.55f);
    }
    return {col};
}

}  // namespace spritegen::patterns
