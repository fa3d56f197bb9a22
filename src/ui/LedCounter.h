#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace quarzo {

// Shows the text of a counter ("007", "059") as the arcade machine's seven-segment LED digits:
// it follows the Text on its object, which stays the counter's value for the game's code and
// is itself not drawn. Digits are centred in the rectangle at its full height.
class LedCounter : public engine::Component {
  public:
    // Sprite height to use: 72 (HUD) or 120 (result panel).
    int spriteHeight = 72;
    // The digits an empty or shorter text still shows as unlit segments.
    int minDigits = 3;

    std::string typeName() const override { return "LedCounter"; }
    void awake() override;
    void lateUpdate() override;

    // Lays the digits out for `text` now (the first frame, tests).
    void refresh();

  private:
    engine::Weak<engine::ui::Text> source_;
    std::vector<engine::Weak<engine::ui::Image>> digits_;
    std::string shown_ = "\x01";
};

// A counter on the LED display window: an inset panel of `size` with a LED counter inside.
// Returns the Text that holds the counter's value.
engine::ui::Text& ledDisplay(engine::GameObject& parent, glm::vec2 size, int spriteHeight = 72,
                             int minDigits = 3);

}  // namespace quarzo
