#pragma once
#include <glm/glm.hpp>

#include <string>

#include "ui/UIKit.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class LinearLayoutGroup;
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
engine::ui::Text& statCell(engine::GameObject& card, const char* caption, glm::vec2 at,
                           float height = 104);

// Lays the card's content out top to bottom, centred, with `padding` (left, bottom, right, top)
// and `spacing` between rows; the card's height follows its content, so a hidden row (a button
// that is not offered) leaves no gap. Rows are the card's children in creation order.
engine::ui::LinearLayoutGroup& column(engine::GameObject& card, glm::vec4 padding, float spacing);
// An empty row of `size` in a column; its content is placed inside it.
engine::GameObject& row(engine::GameObject& column, const char* name, glm::vec2 size);
// A caption over a LED display, as the HUD shows its counters, centred at `x` in `row`; returns
// the display's text.
engine::ui::Text& captionedLed(engine::GameObject& row, const char* caption, float x,
                               glm::vec2 size, int spriteHeight, glm::vec4 captionColor);

}  // namespace quarzo::overlay
