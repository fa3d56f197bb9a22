#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/ui/Alignment.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The game's look in one place: the palette and type sizes of the art direction, and builders
// for the pieces every screen is made of (panels with their shadow, primary and secondary
// buttons, icon buttons, labels, the scrim, the on/off switch). Sizes are reference-canvas units
// (720 x 1280). Sprites come from the UI kit under "Sprites/ui/"; shapes painted in code stand in
// for any that are missing.
class UIKit {
  public:
    static glm::vec4 hex(unsigned rgb, float alpha = 1.0f);

    // Palette.
    static glm::vec4 navy() { return hex(0x0B1026); }
    static glm::vec4 navyTop() { return hex(0x1B2350); }
    static glm::vec4 frame() { return hex(0x151A33); }
    static glm::vec4 panelFill() { return hex(0x1B2147); }
    static glm::vec4 panelInset() { return hex(0x111634); }
    static glm::vec4 cyan() { return hex(0x27E1FF); }
    static glm::vec4 magenta() { return hex(0xFF3CAC); }
    static glm::vec4 orange() { return hex(0xFF8A1F); }
    static glm::vec4 title() { return hex(0xFFFFFF); }
    static glm::vec4 body() { return hex(0xC9D1F0); }
    static glm::vec4 hint() { return hex(0x7F8BB8); }
    static glm::vec4 good() { return hex(0x3DF58A); }
    static glm::vec4 gold() { return hex(0xFFD23F); }
    static glm::vec4 warning() { return hex(0xFF2E4D); }

    // Type sizes and shapes.
    static constexpr float kTitleSize = 56;
    static constexpr float kBodySize = 32;
    static constexpr float kHintSize = 24;
    static constexpr float kTouchHeight = 96;
    static constexpr float kScreenMargin = 48;

    enum class ButtonStyle { Primary, Secondary };

    // A rounded panel of `size` with its soft drop shadow, tinted `color`. `unit` scales the
    // corners and shadow for content authored larger (a dialog shown at 0.6 scale uses 1/0.6).
    static engine::GameObject& panel(engine::GameObject& parent, glm::vec2 size,
                                     glm::vec4 color = panelFill(), float unit = 1.0f);
    // The machine's navy backdrop fading up, sized to the screen; it catches no presses.
    static engine::ui::Image& backdrop(engine::GameObject& canvas);
    // A 60 % black layer over the whole screen that also catches stray presses.
    static engine::GameObject& scrim(engine::GameObject& parent, float alpha = 0.6f);
    // A text; `bold` picks DejaVu Sans Bold. Titles and light text get a soft shadow.
    static engine::ui::Text& label(
        engine::GameObject& parent, const std::string& text, float size = kBodySize,
        glm::vec4 color = body(), bool bold = false,
        engine::ui::Alignment alignment = engine::ui::Alignment::MiddleCenter);
    // A button with a centred bold label (white on orange, or cyan on dark with a cyan rim); its
    // label and corners follow its height (96 units is the look's touch height).
    static engine::ui::Button& button(engine::GameObject& parent, const std::string& text,
                                      glm::vec2 size, ButtonStyle style = ButtonStyle::Primary);
    // A round button showing a white icon from "Sprites/icons/" on a disc of `color`.
    static engine::ui::Button& iconButton(engine::GameObject& parent, const std::string& icon,
                                          float diameter, glm::vec4 color = frame(),
                                          glm::vec4 iconColor = hex(0xFFFFFF));
    // An image of a sprite resource at `size` (its aspect kept).
    static engine::ui::Image& icon(engine::GameObject& parent, const std::string& path,
                                   glm::vec2 size, glm::vec4 color = glm::vec4(1.0f));
    // An on/off switch: a whole-number slider from 0 to 1 that a tap flips.
    static engine::ui::Slider& onOffSwitch(engine::GameObject& parent);
    // A dark inset strip (rows, fields, counters' backgrounds).
    static engine::ui::Image& inset(engine::GameObject& parent, glm::vec2 size,
                                    glm::vec4 color = panelInset(), float radius = 18);
};

}  // namespace quarzo
