#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromImage(Image image, std::string name) {
    static unsigned long long nextId = 1;
    std::shared_ptr<Texture> t(new Texture());  // private constructor: make_shared cannot reach it
    t->id_ = nextId++;
    t->name_ = std::move(name);
    t->image_ = std::move(image);
    return t;
}

void Texture::update(Image image) {
    image_ = std::move(image);
    ++version_;
}

glm::vec2 Sprite::pixelSize() const {
    if (!texture)
        return {0, 0};
    return {(uvRect.z - uvRect.x) * texture->width(), (uvRect.w - uvRect.y) * texture->height()};
}

}  // namespace engine
