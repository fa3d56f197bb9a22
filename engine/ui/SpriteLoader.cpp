#include "engine/ui/SpriteLoader.h"

#include <map>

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
    std::shared_ptr<Texture> texture;
    if (auto image = Resources::loadImage(path))
        texture = Texture::fromImage(std::move(*image), path);
    cache[path] = texture;
    s.texture = texture;
    return s;
}

bool spriteExists(const std::string& path) {
    return Resources::locate(path, {".png", ".jpg"}).has_value();
}

}  // namespace engine::ui
