#pragma once
#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

#include "Color.h"

namespace spritegen {

// Signed distance in pixels from a point to a shape's edge, negative inside.
using Shape = std::function<float(glm::vec2)>;
// The colour of a fill at a point (pixel coordinates, y down).
using Paint = std::function<Color(glm::vec2)>;

// A float RGBA image in premultiplied alpha, composited with the usual "over" operator.
class Canvas {
  public:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;
    };

    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    Pixel& at(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }
    const Pixel& at(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }

    // Composites `paint` where `shape` covers; the edge is anti-aliased over one pixel.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.f);
    void fill(const Shape& shape, Color color, float opacity = 1.f);
    // Composites a straight colour over one pixel with the given coverage.
    void blend(int x, int y, Color color, float coverage);
    void composite(const Canvas& layer, float opacity = 1.f, int dx = 0, int dy = 0);
    // Keeps each pixel's alpha and takes its colour from `paint` (turns a mask into a fill).
    void recolor(const Paint& paint);
    void recolor(Color color);
    // Multiplies alpha by the coverage of `shape` (clipping).
    void clip(const Shape& shape);
    // Gaussian blur of the given standard deviation (three box passes).
    void blur(float sigma);
    // Scales all alpha (and premultiplied colour) by `k`.
    void fade(float k);
    // Reduces by an integer factor with a box filter (for supersampled drawings).
    Canvas downsample(int factor) const;
    void save(const std::string& path) const;

  private:
    void boxBlurPass(int radius, bool horizontal);

    int _width;
    int _height;
    std::vector<Pixel> _pixels;
};

inline Paint solid(Color c) {
    return [c](glm::vec2) { return c; };
}

// Linear gradient from `c0` at `p0` to `c1` at `p1`.
Paint linearGradient(glm::vec2 p0, Color c0, glm::vec2 p1, Color c1);
// Gradient through several stops at positions 0..1 along p0 -> p1.
Paint linearGradient(glm::vec2 p0, glm::vec2 p1, std::vector<std::pair<float, Color>> stops);
Paint radialGradient(glm::vec2 centre, float radius, Color inner, Color outer);

}  // namespace spritegen
