/*
 * Makes textures either with their pixels in hand or with a decode function that the first image()
 * call runs. Both kinds draw their id from one counter shared by the whole process, starting at 1.
 */
#include "engine/render/Texture.h"

namespace engine {

namespace {
unsigned long long nextId = 1;
}

std::shared_ptr<Texture> Texture::fromImage(Image image, std::string name) {
    std::shared_ptr<Texture> t(new Texture());  // private constructor: make_shared cannot reach it
    t->id_ = nextId++;
    t->name_ = std::move(name);
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    return t;
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::function<Image()> decode,
                                           std::string name) {
    std::shared_ptr<Texture> t(new Texture());
    t->id_ = nextId++;
    t->name_ = std::move(name);
    t->width_ = width;
    t->height_ = height;
    t->decode_ = std::move(decode);
    return t;
}

const Image& Texture::image() const {
    if (decode_) {
        // Moved out and cleared before the call: a moved-from std::function is in an unspecified
        // state, and decoded() tests this member.
        std::function<Image()> decode = std::move(decode_);
        decode_ = nullptr;
        image_ = decode();
    }
    return image_;
}

void Texture::update(Image image) {
    // Drops a decode still pending; otherwise the next image() would overwrite the new pixels.
    decode_ = nullptr;
    width_ = image.width;
    height_ = image.height;
    image_ = std::move(image);
    ++version_;
}

glm::vec2 Sprite::pixelSize() const {
    if (!texture)
        return {0, 0};
    // On a 256 x 128 texture, uvRect {0, 0, 0.5, 0.25} gives 128 x 32.
    return {(uvRect.z - uvRect.x) * texture->width(), (uvRect.w - uvRect.y) * texture->height()};
}

}  // namespace engine
