/*
 * Paints sprites pixel by pixel from signed distances and keeps each result in one shared map,
 * keyed by a text of its parameters. Every painter follows the same path: look up the key, size
 * the image in pixels, turn distance into alpha, make the texture and store the sprite. Distances
 * are in pixels and negative inside the shape, so local units are first multiplied by
 * pixelsPerUnit.
 */
#include "engine/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

namespace engine::ui {

namespace {

// Signed distance from p to a rounded rectangle centred at the origin (negative inside).
float roundedBoxDistance(glm::vec2 p, glm::vec2 halfSize, float radius) {
    // Folding p into one quadrant lets a single corner serve all four. The box is shrunk by the
    // radius, and taking the radius off the distance at the end rounds the corner.
    const glm::vec2 q = glm::abs(p) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

std::uint8_t byte(float v) {
    // Clamped first, since a value outside 0 to 1 would wrap around in a byte; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void put(engine::Image& img, int x, int y, glm::vec4 c) {
    std::uint8_t* p = img.pixel(x, y);
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

std::map<std::string, Sprite>& cache() {
    // Built on first use and kept until the program ends; the painters add entries and remove
    // none.
    static std::map<std::string, Sprite> sprites;
    return sprites;
}

std::string colorKey(glm::vec4 c) {
    // Three decimals are finer than the 1/255 steps of the image, yet keep tiny rounding
    // differences from making new textures.
    return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a);
}

}  // namespace

Sprite roundedRectSprite(const RoundedRectStyle& style) {
    // Any new style field that changes the pixels must join this key, or two different looks would
    // share one sprite.
    const std::string key = fmt::format(
        "rr:{}:{}:{}:{}:{}:{}:{}", style.radius, colorKey(style.top), colorKey(style.bottom),
        style.outlineWidth, colorKey(style.outlineColor), style.height, style.pixelsPerUnit);
    if (auto it = cache().find(key); it != cache().end())
        return it->second;

    const float ppu = style.pixelsPerUnit;
    const float r = style.radius * ppu;
    // The border holds the whole corner plus one pixel for its soft edge, and two pixels remain in
    // the middle to stretch. Radius 24 at 2 pixels per unit gives r = 48, a border of 49 and a
    // width of 100.
    const int border = static_cast<int>(std::ceil(r)) + 1;
    const int width = border * 2 + 2;
    // Never shorter than the width, so both corners fit; a height of 0 gives a square image.
    const int height = std::max(width, static_cast<int>(std::ceil(style.height * ppu)));
    engine::Image img{width, height,
                      std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    const glm::vec2 half{width * 0.5f, height * 0.5f};
    const float outline = style.outlineWidth * ppu;
    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;  // 0 at top
        const glm::vec4 fill = glm::mix(style.top, style.bottom, t);
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres, hence the half, measured from the middle of the image.
            const glm::vec2 p{x + 0.5f - half.x, y + 0.5f - half.y};
            const float d = roundedBoxDistance(p, half, r);
            // Fades over one pixel around the edge: a centre half a pixel inside is fully covered,
            // one on the edge is half covered.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            glm::vec4 c = fill;
            if (outline > 0) {
                // Blend from the outline to the fill across one pixel at the inner edge.
                const float inner = std::clamp(0.5f - (d + outline), 0.0f, 1.0f);
                // With an outline of 4 pixels, the colour is half outline and half fill at a
                // distance of -4, and pure fill from -4.5 inwards.
                c = glm::mix(style.outlineColor, fill, inner);
            }
            // Coverage scales only the alpha; the colour stays unmultiplied.
            c.a *= coverage;
            put(img, x, y, c);
        }
    }
    Sprite s;
    s.texture = Texture::fromImage(std::move(img), key);
    const float b = static_cast<float>(border);
    s.border = {b, b, b, b};
    s.name = "rounded-rect";
    cache()[key] = s;
    return s;
}

Sprite circleSprite(float diameter, glm::vec4 color, float pixelsPerUnit) {
    const std::string key =
        fmt::format("circle:{}:{}:{}", diameter, colorKey(color), pixelsPerUnit);
    if (auto it = cache().find(key); it != cache().end())
        return it->second;
    // Rounded up to whole pixels, and at least 2 so that a tiny diameter still has an image. The
    // disc fills this rounded size.
    const int size = std::max(2, static_cast<int>(std::ceil(diameter * pixelsPerUnit)));
    engine::Image img{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the disc's edge, faded over one pixel as in the rounded rectangle.
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(radius)) - radius;
            glm::vec4 c = color;
            c.a *= std::clamp(0.5f - d, 0.0f, 1.0f);
            put(img, x, y, c);
        }
    Sprite s;
    s.texture = Texture::fromImage(std::move(img), key);
    s.name = "circle";
    cache()[key] = s;
    return s;
}

Sprite softShadowSprite(float radius, float blur, float pixelsPerUnit) {
    const std::string key = fmt::format("shadow:{}:{}:{}", radius, blur, pixelsPerUnit);
    if (auto it = cache().find(key); it != cache().end())
        return it->second;
    const float r = radius * pixelsPerUnit;
    // At least one pixel, as the falloff divides by it.
    const float b = std::max(1.0f, blur * pixelsPerUnit);
    // Corner and blur both lie in the border, so nine-slicing stretches neither. Radius 24 and
    // blur 16 at 1 pixel per unit give a border of 41 and a size of 84.
    const int border = static_cast<int>(std::ceil(r + b)) + 1;
    const int size = border * 2 + 2;
    engine::Image img{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    // The shape is inset by the blur, so the sprite drawn `blur` larger matches the panel.
    const glm::vec2 half{size * 0.5f - b, size * 0.5f - b};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f};
            const float d = roundedBoxDistance(p, half, r);
            // A smooth falloff over the blur width, close to a Gaussian edge.
            const float t = std::clamp(0.5f - d / (2.0f * b), 0.0f, 1.0f);
            const float a = t * t * (3.0f - 2.0f * t);
            // Black with varying alpha; how dark the shadow looks is left to the tint it is drawn
            // with.
            put(img, x, y, {0, 0, 0, a});
        }
    Sprite s;
    s.texture = Texture::fromImage(std::move(img), key);
    const float bf = static_cast<float>(border);
    s.border = {bf, bf, bf, bf};
    s.name = "soft-shadow";
    cache()[key] = s;
    return s;
}

}  // namespace engine::ui
