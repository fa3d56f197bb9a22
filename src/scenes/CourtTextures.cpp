/*
 * Each texture is computed pixel by pixel: a painter lambda maps (u, v) to a colour and paint()
 * stores the results as 8-bit RGBA and wraps them in a texture. Row 0 is v near 0, which the
 * painters treat as the top. The public functions keep their texture in a function-local static,
 * so painting happens on the first call and later calls return the same shared object. A change
 * made to a returned texture is therefore seen by all its users.
 */
#include "scenes/CourtTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace quarzo {

namespace {

using Painter = std::function<glm::vec4(float u, float v)>;  // straight RGBA in 0..1

// Samples at pixel centres, so u and v stay strictly between 0 and 1: at width 256 the first u is
// 0.5 / 256. The painter runs only during this call, which is why painters may capture their
// caller's locals by reference.
std::shared_ptr<engine::Texture> paint(int width, int height, const char* name, bool repeat,
                                       const Painter& painter, bool mipmaps = true) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Painters may overshoot: the middle of glowBand reaches about 1.53 in alpha. Without
            // the clamp the cast to 8 bits would wrap.
            const glm::vec4 c = glm::clamp(painter((x + 0.5f) / width, (y + 0.5f) / height),
                                           glm::vec4(0.0f), glm::vec4(1.0f));
            std::uint8_t* p = image.pixel(x, y);
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
        }
    auto texture = engine::Texture::fromImage(std::move(image), name);
    texture->repeat = repeat;
    texture->mipmaps = mipmaps;
    return texture;
}

glm::vec4 hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

// A repeatable hash noise in [0, 1) for grain.
float grain(int x, int y) {
    // Unsigned arithmetic wraps on overflow by definition, so the same pixel gives the same value
    // on every run.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only 16 bits are kept, so the largest result is 65535 / 65536 and 1 is never reached.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Coverage of a line of `width` centred at distance `d` (both in the same unit), antialiased
// over `soft`.
float lineCoverage(float d, float width, float soft) {
    // Coverage is 0.5 exactly at width / 2 from the centre and ramps from 1 to 0 over `soft`
    // around that edge. `soft` must not be zero.
    return glm::clamp((width * 0.5f - std::abs(d)) / soft + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<engine::Texture> CourtTextures::floor() {
    static auto texture = [] {
        constexpr int kSize = 256;
        const glm::vec4 rubber = hex(0x2A2F45), lane = hex(0x3C4466);
        return paint(kSize, kSize, "court_floor", true, [&](float u, float v) {
            // Lane lines at the tile's edge and middle: every half tile (0.7 units).
            const float du = std::min({u, std::abs(u - 0.5f), 1.0f - u});
            // du is the distance to the nearest of u = 0, 0.5 and 1. The edge line is painted half
            // on each side of the tile, and the halves meet when the texture repeats.
            const float line = lineCoverage(du, 0.035f, 1.5f / kSize);
            // Faint cross marks every half tile down the ramp.
            const float dv = std::min({v, std::abs(v - 0.5f), 1.0f - v});
            const float cross = lineCoverage(dv, 0.012f, 1.5f / kSize) * 0.35f;
            // u * kSize is x + 0.5, so the cast gives back the pixel column. Subtracting 0.5
            // centres the grain on zero, at most 0.0125 up or down, and the average brightness
            // stays put.
            const float g =
                (grain(static_cast<int>(u * kSize), static_cast<int>(v * kSize)) - 0.5f) * 0.025f;
            glm::vec4 c = glm::mix(rubber, lane, std::max(line, cross));
            return glm::vec4(glm::vec3(c) + g, 1.0f);
        });
    }();
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::backboard() {
    static auto texture = [] {
        // 1.8 x 1.2 units; the square (0.61 x 0.46) sits 0.32 to 0.78 above the board's bottom.
        constexpr int kWidth = 540, kHeight = 360;
        const glm::vec4 white = hex(0xF4F6FB), red = hex(0xFF4B1F);
        return paint(kWidth, kHeight, "court_backboard", false, [&](float u, float v) {
            // Both axes have 300 pixels per unit (540 / 1.8 and 360 / 1.2), so one `soft` of a
            // pixel's width serves lines in either direction.
            const glm::vec2 p((u - 0.5f) * 1.8f, (1.0f - v) * 1.2f);  // board units
            const float soft = 1.8f / kWidth;
            // Distance to the nearest board edge. A line of 0.12 centred on the edge shows only
            // its inner half, a rim of 0.06 units.
            const float rim = std::min({p.x + 0.9f, 0.9f - p.x, p.y, 1.2f - p.y});
            // Signed distance to the square's outline.
            const glm::vec2 q = glm::abs(p - glm::vec2(0.0f, 0.55f)) - glm::vec2(0.28f, 0.205f);
            // Negative inside the rectangle, zero on its outline, positive outside. The 0.05 line
            // adds 0.025 on each side: vertically 0.55 +/- (0.205 + 0.025) gives 0.32 to 0.78.
            const float square =
                glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
            const float cover =
                std::max(lineCoverage(rim, 0.12f, soft), lineCoverage(square, 0.05f, soft));
            // A soft sheen from the top, like a glossy acrylic board.
            const glm::vec4 board =
                glm::vec4(glm::vec3(white) * (0.94f + 0.06f * (1.0f - v)), 1.0f);
            return glm::mix(board, red, cover);
        });
    }();
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::netCell() {
    static auto texture = [] {
        constexpr int kSize = 64;
        const glm::vec4 string = hex(0xEDEFF5);
        return paint(kSize, kSize, "court_net", true, [&](float u, float v) {
            // Distances to the two diagonals of the cell, wrapped so the tiles join.
            const float a = std::abs(std::remainder(u - v, 1.0f));
            // remainder() folds the value into -0.5..0.5: u + v - 1 = 0.9 becomes -0.1, so a
            // string leaving one tile continues in the next.
            const float b = std::abs(std::remainder(u + v - 1.0f, 1.0f));
            const float cover = std::max(lineCoverage(a, 0.17f, 2.0f / kSize),
                                         lineCoverage(b, 0.17f, 2.0f / kSize));
            // Between the strings the colour stays near the string's and only alpha drops to 0, so
            // filtering at the edges does not blend in black.
            return glm::vec4(glm::vec3(string) * (0.85f + 0.15f * cover), cover);
        });
    }();
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::glowBand() {
    static auto texture = paint(
        64, 4, "court_glow_band", false,
        [](float u, float) {
            const float d = (u - 0.5f) * 2.0f;
            const float core = std::exp(-d * d * 60.0f);
            // The factor (1 - d * d) brings the halo to zero at the edges, where the exponential
            // alone would still leave about 0.007.
            const float halo = std::exp(-d * d * 5.0f) * (1.0f - d * d);
            return glm::vec4(1.0f, 1.0f, 1.0f, std::max(0.0f, 0.55f * halo + core));
        },
        false);
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::glowSpot() {
    static auto texture = paint(
        64, 64, "court_glow_spot", false,
        [](float u, float v) {
            // Squared distance, 1 at the middle of each side and nearly 2 in the corners. There (1
            // - d2) is negative, and max() cuts it to zero.
            const float d2 = ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 4.0f;
            return glm::vec4(1.0f, 1.0f, 1.0f, std::max(0.0f, std::exp(-d2 * 4.0f) * (1.0f - d2)));
        },
        false);
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::farWall() {
    static auto texture = [] {
        constexpr int kWidth = 256, kHeight = 256;
        const glm::vec4 bottom = hex(0x0B1026), top = hex(0x1B2350), dot = hex(0x2A3570);
        return paint(
            kWidth, kHeight, "court_far_wall", false,
            [&](float u, float v) {
                const glm::vec4 base = glm::mix(top, bottom, v);
                // Dots on an 8 px pitch, fading out towards the bottom.
                const float fx = std::fmod(u * kWidth, 8.0f) - 4.0f;
                const float fy = std::fmod(v * kHeight, 8.0f) - 4.0f;
                const float d = std::sqrt(fx * fx + fy * fy);
                // Dot centres fall between pixels: the four nearest are 0.71 away and get 0.89
                // before fading, the next ones 1.58 away get 0.02, so a dot looks about 2 x 2
                // pixels.
                const float cover = glm::clamp(1.6f - d, 0.0f, 1.0f) * (1.0f - v) * 0.55f;
                return glm::mix(base, dot, cover);
            },
            false);  // always seen magnified
    }();
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::glass() {
    static auto texture = paint(
        128, 128, "court_glass", false,
        [](float u, float v) {
            // Two diagonal bands of reflection over a faint tint.
            const float s = u * 0.8f + v;
            // Points with equal s lie on a slanted line, so each term is a band: a wide one at s =
            // 0.55 and a narrow one at 0.75.
            const float band = std::exp(-std::pow((s - 0.55f) * 9.0f, 2.0f)) * 0.07f +
                               std::exp(-std::pow((s - 0.75f) * 22.0f, 2.0f)) * 0.05f;
            return glm::vec4(0.75f, 0.88f, 1.0f, 0.025f + band);
        },
        false);
    return texture;
}

std::shared_ptr<engine::Texture> CourtTextures::classicBall() {
    static auto texture = [] {
        const glm::vec4 orange = hex(0xE8742C), seam = hex(0x1A1410);
        return paint(512, 256, "ball_classic", true, [&](float u, float v) {
            // Great circles through the poles at quarter turns, and the equator.
            const float lon = u * 4.0f;
            // The distance to the nearest quarter turn, in radians, shrinks with the sine towards
            // the poles as the circles of latitude do. This keeps the seam equally wide on the
            // sphere, though it spreads in the image.
            const float dLon = std::abs(lon - std::round(lon)) * glm::half_pi<float>() *
                               std::sin(v * glm::pi<float>());
            const float dLat = std::abs(v - 0.5f) * glm::pi<float>();
            const float cover =
                std::max(lineCoverage(dLon, 0.05f, 0.012f), lineCoverage(dLat, 0.05f, 0.012f));
            const float g =
                (grain(static_cast<int>(u * 512), static_cast<int>(v * 256)) - 0.5f) * 0.05f;
            return glm::mix(orange + glm::vec4(glm::vec3(g), 0.0f), seam, cover);
        });
    }();
    return texture;
}

}  // namespace quarzo
