#pragma once
#include <optional>
#include <string>

#include "engine/core/Image.h"

namespace engine {

// PNG (and JPEG, TGA, BMP on reading) files to and from RGBA images.
class ImageFile {
  public:
    // Null, with a logged reason, when the file is missing or not an image.
    static std::optional<Image> load(const std::string& path);
    // Writes the image as PNG; false with a logged reason on failure.
    static bool savePng(const std::string& path, const Image& image);
};

}  // namespace engine
