#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/render/Texture.h"

namespace engine::ui {

// A sprite from an image resource by path ("Sprites/icons/coin"), loaded once and shared; a
// missing resource gives a sprite without texture (an image shows nothing special: its colour
// over its rectangle, or the sprite it already had when used as an override). `border` is the
// nine-slice border in pixels (left, bottom, right, top).
Sprite loadSprite(const std::string& path, glm::vec4 border = glm::vec4(0.0f));
// Whether the resource exists, without loading it.
bool spriteExists(const std::string& path);

}  // namespace engine::ui
