/*
 * Stateless value helpers for colours and for the scalar curves used in fades. mix and scaleRgb do
 * not clamp, so a factor outside 0..1 can push components out of range.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spritegen {

// A straight-alpha sRGB colour with components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Color hex(std::uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}

inline Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

inline Color mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

inline Color scaleRgb(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

inline float smoothstep(float e0, float e1, float x) {
    // e0 and e1 must differ, as their difference is the divisor.
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

inline float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float linearToSrgb(float c) {
    c = std::max(c, 0.f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// Hue in turns (0..1), saturation and value in 0..1.
inline Color hsv(float h, float s, float v, float a = 1.f) {
    h = h - std::floor(h);
    float k[3] = {5.f, 3.f, 1.f};
    float out[3];
    // Each channel reads the same trapezoid at its own offset: h = 0 gives t = 5, 3, 1, which at
    // full s and v yields red 1, green 0, blue 0.
    for (int i = 0; i < 3; ++i) {
        float t = std::fmod(k[i] + h * 6.f, 6.f);
        out[i] = v - v * s * std::max(0.f, std::min({t, 4.f - t, 1.f}));
    }
    return {out[0], out[1], out[2], a};
}

}  // namespace spritegen
