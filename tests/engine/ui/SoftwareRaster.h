#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Image.h"
#include "engine/render/DrawList2D.h"

namespace engine::test {

// Draws a 2D draw list into an image on the CPU, the way the GL overlay does (straight alpha
// blending, clip rectangles, alpha-only font atlases), so UI tests can look at pixels and write
// snapshots without a GPU.
Image rasterize(const DrawList2D& list, glm::ivec2 size, glm::vec4 background);
// Colour at window pixel (x, y), origin bottom-left.
glm::vec4 pixelAt(const Image& image, int x, int y);
bool writePng(const Image& image, const std::string& path);

}  // namespace engine::test
