/*
 * Turns integer cells and a seed into repeatable pseudo-random numbers, and builds smooth noise
 * and cell patterns from them. Nothing is stored between calls, so the same point and seed give
 * the same value in any order of painting.
 */
#include "Noise.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace spritegen::noise {

namespace {

std::uint32_t mixBits(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t cellKey(std::uint32_t seed, glm::ivec3 c) {
    // The added constant keeps seed 0 from entering the mixer as 0, which `mixBits` would return
    // unchanged.
    std::uint32_t h = mixBits(seed * 0x9E3779B9U + 0x632BE5ABU);
    h = mixBits(h ^ static_cast<std::uint32_t>(c.x) * 0x85EBCA6BU);
    h = mixBits(h ^ static_cast<std::uint32_t>(c.y) * 0xC2B2AE35U);
    h = mixBits(h ^ static_cast<std::uint32_t>(c.z) * 0x27D4EB2FU);
    return h;
}

float unit(std::uint32_t h) {
    // 24 bits fit a float exactly, and both ends, 0 and 1, can occur.
    return (h & 0xFFFFFF) / 16777215.f;
}

float fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

}  // namespace

float hash(std::uint32_t seed, glm::ivec3 cell) {
    return unit(cellKey(seed, cell));
}

glm::vec3 hash3(std::uint32_t seed, glm::ivec3 cell) {
    std::uint32_t h = cellKey(seed, cell);
    std::uint32_t h2 = mixBits(h + 1);
    std::uint32_t h3 = mixBits(h + 2);
    return {unit(h), unit(h2), unit(h3)};
}

// Blends the pull of eight corner gradients. Bit 0 of k is x, bit 1 is y and bit 2 is z, so corner
// 5 is (1, 0, 1); the lerps below depend on that order. On a lattice point the result is 0.
float gradient(glm::vec3 p, std::uint32_t seed) {
    glm::vec3 f = glm::floor(p);
    glm::ivec3 i(f);
    glm::vec3 t = p - f;
    float corner[8];
    for (int k = 0; k < 8; ++k) {
        glm::ivec3 o(k & 1, (k >> 1) & 1, (k >> 2) & 1);
        glm::vec3 g = hash3(seed, i + o) * 2.f - 1.f;
        corner[k] = glm::dot(g, t - glm::vec3(o));
    }
    float u = fade(t.x), v = fade(t.y), w = fade(t.z);
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    float x00 = lerp(corner[0], corner[1], u), x10 = lerp(corner[2], corner[3], u);
    float x01 = lerp(corner[4], corner[5], u), x11 = lerp(corner[6], corner[7], u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w) * 1.6f;
}

float fbm(glm::vec3 p, int octaves, std::uint32_t seed) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * gradient(p, seed + o * 131);
        norm += amp;
        // The shift and the uneven factor keep the zero points of the octaves from lining up.
        // `octaves` must be at least 1, as the sum is divided by `norm`.
        p = p * 2.03f + glm::vec3(17.1f, 3.7f, 9.2f);
        amp *= 0.5f;
    }
    return sum / norm;
}

Cells cells(glm::vec3 p, float jitter, std::uint32_t seed) {
    glm::vec3 f = glm::floor(p);
    glm::ivec3 base(f);
    Cells out{1e9f, 1e9f, 0.f, {}};
    for (int z = -1; z <= 1; ++z) {
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                glm::ivec3 c = base + glm::ivec3(x, y, z);
                glm::vec3 point = glm::vec3(c) + 0.5f + (hash3(seed, c) - 0.5f) * jitter;
                float d = glm::length(p - point);
                if (d < out.f1) {
                    // The old nearest distance becomes the second nearest, so this must run before
                    // f1 is overwritten.
                    out.f2 = out.f1;
                    out.f1 = d;
                    out.id = hash(seed + 7, c);
                    out.nearest = point;
                } else if (d < out.f2) {
                    out.f2 = d;
                }
            }
        }
    }
    return out;
}

}  // namespace spritegen::noise
