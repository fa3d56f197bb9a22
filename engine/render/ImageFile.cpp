/*
 * Reads image files into tightly packed RGBA and writes them back as PNG through stb, logging the
 * reason for a failure.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::optional<Image> ImageFile::load(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb convert every file to RGBA; `channels` only receives the
    // file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        logf("ImageFile.load {}: {}", path, stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

bool ImageFile::savePng(const std::string& path, const Image& image) {
    // stb reads width * height * 4 bytes, so a shorter buffer would be read past its end.
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        logf("ImageFile.savePng {}: empty image", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        logf("ImageFile.savePng {}: cannot write the file", path);
        return false;
    }
    return true;
}

}  // namespace engine
