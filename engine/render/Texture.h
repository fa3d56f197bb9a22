#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine {

// Pixels on their way to the GPU. A texture keeps its CPU image (headless runs never upload);
// a GL backend uploads it on first use and again whenever `version` changes, keyed by `id`.
// A texture may know only its size at first and decode its pixels when they are first read: a
// run that never draws never decodes its sprites.
class Texture {
  public:
    static std::shared_ptr<Texture> fromImage(Image image, std::string name = {});
    // `decode` gives the pixels (of this size) the first time image() is read.
    static std::shared_ptr<Texture> deferred(int width, int height, std::function<Image()> decode,
                                             std::string name = {});

    unsigned long long id() const { return id_; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Decodes first when the texture was made deferred.
    const Image& image() const;
    bool decoded() const { return !decode_; }
    // Replaces the pixels (a font atlas that grew, a cloth texture); bumps the version.
    void update(Image image);
    unsigned version() const { return version_; }

    bool repeat = false;  // wrap mode: repeat (tiled floors) or clamp
    bool smooth = true;   // linear filtering
    // Smaller copies for distant use; textures only ever seen near full size (glows, glass)
    // sample faster without them on software renderers.
    bool mipmaps = true;

  private:
    Texture() = default;
    unsigned long long id_ = 0;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    mutable Image image_;
    mutable std::function<Image()> decode_;
    unsigned version_ = 1;
};

// A region of a texture (a sprite), with optional nine-slice borders in pixels.
struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // u0, v0, u1, v1; v0 is the top row of the image
    glm::vec4 border{0, 0, 0, 0};  // left, bottom, right, top, in source pixels
    glm::vec2 pixelSize() const;
    std::string name;
};

}  // namespace engine
