/*
 * Draws a DrawList2D on the CPU into an Image, so that tests can look at pixels without a GPU.
 * rasterize walks the commands in order, blends each triangle into a float canvas and converts
 * that to 8-bit RGBA at the end. The canvas has y up like the window, while Image rows run
 * downwards; rasterize flips once when it writes and pixelAt flips back when it reads.
 */
#include "SoftwareRaster.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace engine::test {

namespace {

// An empty image counts as plain white, which leaves the vertex colour unchanged when multiplied.
// In an image 4 wide, uv.x = 0.5 gives x = 1.5, an even mix of texels 1 and 2.
glm::vec4 sample(const Texture& texture, glm::vec2 uv) {
    const Image& img = texture.image();
    if (img.empty())
        return glm::vec4(1.0f);
    // Bilinear, clamped, texel centres at half pixels.
    const float x = std::clamp(uv.x, 0.0f, 1.0f) * img.width - 0.5f;
    const float y = std::clamp(uv.y, 0.0f, 1.0f) * img.height - 0.5f;
    // Floor and not a plain cast: at uv 0 the position is -0.5, which a cast would turn into 0
    // with a negative fraction. The resulting index -1 is clamped in `texel`, as is one past the
    // far edge.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, img.width - 1);
        ty = std::clamp(ty, 0, img.height - 1);
        const std::uint8_t* p = img.pixel(tx, ty);
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), fx),
                    glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

Image rasterize(const DrawList2D& list, glm::ivec2 size, glm::vec4 background) {
    std::vector<glm::vec4> canvas(static_cast<size_t>(size.x) * size.y, background);
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const DrawCommand2D& cmd : list.commands()) {
        glm::vec4 clip = cmd.clipRect;
        // A clip rectangle is origin plus size; with neither width nor height it means no
        // clipping.
        const bool clipped = clip.z > 0 || clip.w > 0;
        for (unsigned t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount + 0u; t += 3) {
            const DrawVertex2D* a = &v[idx[t]];
            const DrawVertex2D* b = &v[idx[t + 1]];
            const DrawVertex2D* c = &v[idx[t + 2]];
            float area = (b->position.x - a->position.x) * (c->position.y - a->position.y) -
                         (c->position.x - a->position.x) * (b->position.y - a->position.y);
            // Twice the signed area. Slivers are dropped here because the weights below divide by
            // it.
            if (std::abs(area) < 1e-8f)
                continue;
            if (area < 0) {  // make it counter-clockwise
                // Swapping the vertex pointers carries uv and colour along, so the interpolation
                // stays right.
                std::swap(b, c);
                area = -area;
            }
            glm::vec2 lo = glm::min(a->position, glm::min(b->position, c->position));
            glm::vec2 hi = glm::max(a->position, glm::max(b->position, c->position));
            if (clipped) {
                lo = glm::max(lo, glm::vec2(clip.x, clip.y));
                hi = glm::min(hi, glm::vec2(clip.x + clip.z, clip.y + clip.w));
            }
            // Cut to the canvas, so a triangle wholly outside it leaves an empty range and nothing
            // is written out of bounds.
            const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
            const int x1 = std::min(size.x - 1, static_cast<int>(std::ceil(hi.x)));
            const int y1 = std::min(size.y - 1, static_cast<int>(std::ceil(hi.y)));
            // Edge function of p against the edge from e0 to e1 (positive inside); a pixel on a
            // shared edge belongs to one triangle only (top-left rule), so seams are not doubled.
            auto edge = [](glm::vec2 e0, glm::vec2 e1, glm::vec2 p) {
                return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x);
            };
            // In a counter-clockwise triangle with y up, left edges run down and top edges run
            // left. The neighbour walks a shared edge the other way, so exactly one of the two
            // owns it. Without this a half-transparent quad would be blended twice along its
            // diagonal, giving 0.75 cover instead of 0.5.
            auto owns = [](glm::vec2 e0, glm::vec2 e1) {
                const glm::vec2 d = e1 - e0;
                return d.y < 0 || (d.y == 0 && d.x < 0);
            };
            const bool ownA = owns(b->position, c->position);
            const bool ownB = owns(c->position, a->position);
            const bool ownC = owns(a->position, b->position);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const glm::vec2 p{x + 0.5f, y + 0.5f};
                    // The loop bounds are rounded outwards, so pixels on the rim still have to be
                    // tested by their centre.
                    if (clipped && (p.x < clip.x || p.y < clip.y || p.x > clip.x + clip.z ||
                                    p.y > clip.y + clip.w))
                        continue;
                    const float e0 = edge(b->position, c->position, p);
                    const float e1 = edge(c->position, a->position, p);
                    const float e2 = edge(a->position, b->position, p);
                    if (e0 < 0 || e1 < 0 || e2 < 0 || (e0 == 0 && !ownA) || (e1 == 0 && !ownB) ||
                        (e2 == 0 && !ownC))
                        continue;
                    // Each edge value belongs to the vertex opposite that edge: at vertex a, e0
                    // equals the area and w0 is 1. The three values add up to the area, so the
                    // last weight is what remains.
                    const float w0 = e0 / area, w1 = e1 / area, w2 = 1.0f - w0 - w1;
                    const glm::vec2 uv = a->uv * w0 + b->uv * w1 + c->uv * w2;
                    glm::vec4 color = a->color * w0 + b->color * w1 + c->color * w2;
                    if (cmd.texture) {
                        const glm::vec4 s = sample(*cmd.texture, uv);
                        // An alpha texture supplies coverage only, and the colour comes from the
                        // vertices.
                        color *= cmd.alphaTexture ? glm::vec4(1, 1, 1, s.a) : s;
                    }
                    glm::vec4& dst = canvas[static_cast<size_t>(y) * size.x + x];
                    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
                    // Source-over blending with straight alpha: white at 0.5 over opaque black
                    // gives 0.5 grey that is still opaque. Later commands therefore cover earlier
                    // ones.
                    dst = glm::vec4(glm::vec3(color) * alpha + glm::vec3(dst) * (1.0f - alpha),
                                    alpha + dst.a * (1.0f - alpha));
                }
            }
        }
    }
    Image out{size.x, size.y, std::vector<std::uint8_t>(static_cast<size_t>(size.x) * size.y * 4)};
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Image rows run top to bottom; window y runs up.
            const glm::vec4 c = canvas[static_cast<size_t>(size.y - 1 - y) * size.x + x];
            std::uint8_t* p = out.pixel(x, y);
            // Colours may leave 0..1 while blending, so they are clamped before the cast to a
            // byte; 0.5 becomes 127.5 and rounds to 128.
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
        }
    return out;
}

glm::vec4 pixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, image.height - 1 - y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Rows are passed tightly packed, four bytes a pixel, and already run top to bottom as PNG stores
// them. Returns false if the file could not be written.
bool writePng(const Image& image, const std::string& path) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace engine::test
