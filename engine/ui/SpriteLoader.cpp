#include "engine/ui/SpriteLoader.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine::ui {

namespace {

std::map<std::string, std::shared_ptr<Texture>>& textures() {
    static std::map<std::string, std::shared_ptr<Texture>> loaded;
    return loaded;
}

}  // namespace

Sprite loadSprite(const std::string& path, glm::vec4 border) {
    Sprite s;
    s.name = path;
    s.border = border;
    auto& cache = textures();
    if (auto it = cache.find(path); it != cache.end()) {
        s.texture = it->second;
        return s;
    }
    // A missing sprite is remembered too, so it is looked for (and logged) once.
    // Read now, decoded when first drawn: a headless run never pays for the pixels.
    std::shared_ptr<Texture> texture;
    if (auto encoded = Resources::loadEncodedImage(path)) {
        const int width = encoded->width, height = encoded->height;
        texture = Texture::deferred(
            width, height,
            [encoded = std::move(*encoded)] {
                std::optional<Image> image = Resources::decodeImage(encoded.bytes);
                if (!image) {
                    logf("Resources.loadImage cannot decode {}", encoded.file);
                    return Image{};
                }
                return std::move(*image);
            },
            path);
    }
    cache[path] = texture;
    s.texture = texture;
    return s;
}

bool spriteExists(const std::string& path) {
    return Resources::locate(path, {".png", ".jpg"}).has_value();
}

}  // namespace engine::ui
