/*
 * A float RGBA canvas that stores premultiplied colour. Shapes are functions giving a signed
 * distance in pixels and paints are functions giving a straight colour; fill samples both at pixel
 * centres and hands the result to blend, which premultiplies. Layers, blurs, fades and
 * downsampling work directly on the premultiplied values, which keeps transparent pixels from
 * tainting their neighbours. Only save goes back to straight alpha, and it rounds to 8 bits as the
 * last step.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace spritegen {

namespace {

// Turns a distance into an edge one pixel wide: -0.5 or less is full, 0 is half, 0.5 or more is
// empty. A shape whose values are not true pixel distances gets a softer or harder edge.
float coverage(float distance) {
    return clamp01(0.5f - distance);
}

// A tiny ordered dither so that long gradients do not band in 8 bits.
float dither(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The mask repeats the table every four pixels. The offsets average zero and stay within 0.47
    // of a step either way.
    return (bayer[y & 3][x & 3] + 0.5f) / 16.f - 0.5f;
}

std::uint8_t quantise(float v, float d) {
    return static_cast<std::uint8_t>(std::clamp(std::floor(v * 255.f + 0.5f + d), 0.f, 255.f));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height) {}

// Takes a straight colour and lays it over the premultiplied pixel. White at 0.5 on an empty pixel
// stores 0.5 in all channels, and a second coat gives 0.75. Points outside the canvas are ignored,
// so callers need not clip.
void Canvas::blend(int x, int y, Color c, float cov) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // A product above 1 would make the weight of the old pixel negative.
    float a = clamp01(c.a * cov);
    if (a <= 0.f) {
        return;
    }
    Pixel& p = at(x, y);
    p.r = c.r * a + p.r * (1.f - a);
    p.g = c.g * a + p.g * (1.f - a);
    p.b = c.b * a + p.b * (1.f - a);
    p.a = a + p.a * (1.f - a);
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            float cov = coverage(shape(p));
            // The paint is evaluated only where the shape covers something, while the shape itself
            // runs for every pixel of the canvas.
            if (cov > 0.f) {
                blend(x, y, paint(p), cov * opacity);
            }
        }
    }
}

void Canvas::fill(const Shape& shape, Color color, float opacity) {
    fill(shape, solid(color), opacity);
}

void Canvas::composite(const Canvas& layer, float opacity, int dx, int dy) {
    for (int y = 0; y < layer._height; ++y) {
        for (int x = 0; x < layer._width; ++x) {
            int tx = x + dx;
            int ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= _width || ty >= _height) {
                continue;
            }
            const Pixel& s = layer.at(x, y);
            Pixel& d = at(tx, ty);
            // The layer is already premultiplied, so its colour is scaled by opacity alone;
            // multiplying by its alpha again would darken soft edges. Opacity is not clamped here
            // and has to stay within 0..1.
            float k = 1.f - s.a * opacity;
            d.r = s.r * opacity + d.r * k;
            d.g = s.g * opacity + d.g * k;
            d.b = s.b * opacity + d.b * k;
            d.a = s.a * opacity + d.a * k;
        }
    }
}

// Replaces the colour and keeps the drawn form: the old alpha acts as a mask and is multiplied by
// the paint's alpha, so 0.5 under a half-transparent paint becomes 0.25.
void Canvas::recolor(const Paint& paint) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            Pixel& p = at(x, y);
            if (p.a <= 0.f) {
                continue;
            }
            Color c = paint({x + 0.5f, y + 0.5f});
            float a = p.a * c.a;
            p = {c.r * a, c.g * a, c.b * a, a};
        }
    }
}

void Canvas::recolor(Color color) {
    recolor(solid(color));
}

void Canvas::clip(const Shape& shape) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            float k = coverage(shape({x + 0.5f, y + 0.5f}));
            Pixel& p = at(x, y);
            // All four channels are scaled together, since lowering alpha alone would break the
            // premultiplied form.
            p = {p.r * k, p.g * k, p.b * k, p.a * k};
        }
    }
}

void Canvas::fade(float k) {
    for (Pixel& p : _pixels) {
        p = {p.r * k, p.g * k, p.b * k, p.a * k};
    }
}

// Averages along rows or columns with a running sum, so the cost does not depend on the radius.
void Canvas::boxBlurPass(int radius, bool horizontal) {
    int length = horizontal ? _width : _height;
    int lines = horizontal ? _height : _width;
    // The result is written in place, but the sum must later subtract the original values, hence
    // the copy of the line.
    std::vector<Pixel> line(length);
    // The divisor is the full width even at the borders, where fewer pixels are summed, so content
    // fades out towards the canvas edge.
    float norm = 1.f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> Pixel& { return horizontal ? at(i, l) : at(l, i); };
        for (int i = 0; i < length; ++i) {
            line[i] = px(i);
        }
        // Pixels outside the canvas count as transparent.
        Pixel sum;
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < length) {
                sum.r += line[i].r, sum.g += line[i].g, sum.b += line[i].b, sum.a += line[i].a;
            }
        }
        for (int i = 0; i < length; ++i) {
            px(i) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
            // Moves the window on by one: with radius 2 at i = 5 it drops pixel 3 and takes in
            // pixel 8, leaving 4 to 8 for the next step.
            int out = i - radius;
            int in = i + radius + 1;
            if (out >= 0) {
                sum.r -= line[out].r, sum.g -= line[out].g, sum.b -= line[out].b,
                    sum.a -= line[out].a;
            }
            if (in < length) {
                sum.r += line[in].r, sum.g += line[in].g, sum.b += line[in].b, sum.a += line[in].a;
            }
        }
    }
}

// Three boxes of width w have a combined variance of (w * w - 1) / 4; setting that to sigma
// squared gives w = sqrt(4 * sigma * sigma + 1), and the radius is (w - 1) / 2. Sigma 3 gives
// 2.54, rounded to 3. The minimum of 1 means that even a tiny positive sigma blurs visibly.
void Canvas::blur(float sigma) {
    if (sigma <= 0.f) {
        return;
    }
    // Three box passes of this width approximate a gaussian of the given sigma.
    int radius = std::max(
        1, static_cast<int>(std::lround((std::sqrt(4.f * sigma * sigma + 1.f) - 1.f) / 2.f)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(radius, true);
        boxBlurPass(radius, false);
    }
}

Canvas Canvas::downsample(int factor) const {
    // Integer division drops leftover columns and rows: a width of 130 with factor 4 gives 32 and
    // ignores the last two. The factor must be at least 1.
    Canvas out(_width / factor, _height / factor);
    float norm = 1.f / (factor * factor);
    for (int y = 0; y < out._height; ++y) {
        for (int x = 0; x < out._width; ++x) {
            Pixel sum;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Pixel& p = at(x * factor + i, y * factor + j);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            }
            out.at(x, y) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
        }
    }
    return out;
}

void Canvas::save(const std::string& path) const {
    // Straight alpha; fully transparent pixels take the colour of their nearest painted
    // neighbours so that bilinear filtering in the renderer shows no dark fringes.
    std::vector<Color> straight(_pixels.size());
    std::vector<char> known(_pixels.size(), 0);
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const Pixel& p = _pixels[i];
        // Below this alpha the division would magnify rounding noise, so such pixels are treated
        // as unpainted.
        if (p.a > 1e-4f) {
            straight[i] = {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
            known[i] = 1;
        }
    }
    // Each pass spreads colour outwards by one pixel, so the painted area gains a border of up to
    // 8.
    for (int pass = 0; pass < 8; ++pass) {
        // Pixels filled in this pass are marked in a copy, so they become sources only in the next
        // one and the scan direction cannot smear colour.
        std::vector<char> next = known;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                size_t i = static_cast<size_t>(y) * _width + x;
                if (known[i]) {
                    continue;
                }
                Color sum;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) {
                            continue;
                        }
                        size_t j = static_cast<size_t>(ny) * _width + nx;
                        if (known[j]) {
                            sum.r += straight[j].r, sum.g += straight[j].g, sum.b += straight[j].b;
                            ++n;
                        }
                    }
                }
                if (n > 0) {
                    straight[i] = {sum.r / n, sum.g / n, sum.b / n, 0.f};
                    next[i] = 1;
                }
            }
        }
        known.swap(next);
    }
    std::vector<std::uint8_t> bytes(_pixels.size() * 4);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            size_t i = static_cast<size_t>(y) * _width + x;
            float d = dither(x, y);
            const Color& c = straight[i];
            bytes[i * 4 + 0] = quantise(c.r, d);
            bytes[i * 4 + 1] = quantise(c.g, d);
            bytes[i * 4 + 2] = quantise(c.b, d);
            // Alpha comes from the canvas because straight holds 0 for the filled-in border. An
            // alpha of 0 still rounds to 0 with the dither added.
            bytes[i * 4 + 3] = quantise(_pixels[i].a, _pixels[i].a < 1.f ? d : 0.f);
        }
    }
    // stb reports failure by returning 0; throwing keeps a missing sprite from going unnoticed.
    if (!stbi_write_png(path.c_str(), _width, _height, 4, bytes.data(), _width * 4)) {
        throw std::runtime_error("cannot write " + path);
    }
}

Paint linearGradient(glm::vec2 p0, Color c0, glm::vec2 p1, Color c1) {
    return linearGradient(p0, p1, {{0.f, c0}, {1.f, c1}});
}

// Projects the point on the axis, so moving at right angles to it changes nothing. With p0 at x =
// 18 and p1 at x = 110, a pixel at x = 64 gets 46 * 92 / 8464 = 0.5. The stops must not be empty
// and must ascend; two at the same position make a hard step.
Paint linearGradient(glm::vec2 p0, glm::vec2 p1, std::vector<std::pair<float, Color>> stops) {
    glm::vec2 axis = p1 - p0;
    // The floor avoids dividing by zero when both points coincide; t is then 0 and the first
    // stop's colour fills everything.
    float len2 = std::max(1e-6f, axis.x * axis.x + axis.y * axis.y);
    // Captures by value, so the paint stays usable after the arguments are gone.
    return [=](glm::vec2 p) {
        glm::vec2 d = p - p0;
        float t = clamp01((d.x * axis.x + d.y * axis.y) / len2);
        if (t <= stops.front().first) {
            return stops.front().second;
        }
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                float span = stops[i].first - stops[i - 1].first;
                return mix(stops[i - 1].second, stops[i].second,
                           span > 0 ? (t - stops[i - 1].first) / span : 1.f);
            }
        }
        return stops.back().second;
    };
}

// Beyond the radius the clamp holds the outer colour. The radius must be positive, as the distance
// is divided by it.
Paint radialGradient(glm::vec2 centre, float radius, Color inner, Color outer) {
    return [=](glm::vec2 p) {
        glm::vec2 d = p - centre;
        return mix(inner, outer, clamp01(std::sqrt(d.x * d.x + d.y * d.y) / radius));
    };
}

}  // namespace spritegen
