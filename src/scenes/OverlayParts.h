#pragma once
#include <glm/glm.hpp>

#include <string>

#include "ui/UIKit.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo::overlay {

// The pieces the in-game panels are built from, so every panel of every mode looks alike.

// A full-screen object under `parent`.
engine::GameObject& fullScreen(engine::GameObject& parent, const char* name);
// A card whose root carries an invisible image: the `bg` that the panel's entry slides, put at
// its rest height above the screen.
engine::ui::Image& slidingCard(engine::GameObject& parent, glm::vec2 size, float restY);
// A title across the card's top, `y` below its upper edge.
engine::ui::Text& title(engine::GameObject& card, const std::string& text, float y,
                        glm::vec4 color);
// A wide button at `y` from the card's centre, with an optional icon from "Sprites/icons/".
engine::ui::Button& wideButton(engine::GameObject& card, const char* name, const std::string& text,
                               float y, UIKit::ButtonStyle style, const char* icon = nullptr);
// A caption and a value in one cell of a result's statistics; returns the value.
engine::ui::Text& statCell(engine::GameObject& card, const char* caption, glm::vec2 at);

}  // namespace quarzo::overlay
