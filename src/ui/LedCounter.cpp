/*
 * Draws a Text's value as a row of digit sprites and builds the framed window around it. awake
 * finds the Text and makes it transparent, lateUpdate watches its string, and refresh lays out the
 * row again when it changes. Game code therefore only sets the Text.
 */
#include "ui/LedCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {

// The digit sprites are 60 x 72 and 99 x 120: the same shape at both heights.
constexpr float kDigitAspect = 60.0f / 72.0f;

// Anything but a digit or a minus, padding spaces included, gives the blank sprite.
std::string spriteFor(int height, char c) {
    const std::string prefix = "Sprites/led/led" + std::to_string(height) + "_";
    if (c >= '0' && c <= '9')
        return prefix + c;
    if (c == '-')
        return prefix + "minus";
    return prefix + "blank";
}

}  // namespace

void LedCounter::awake() {
    if (auto* text = gameObject().getComponent<ui::Text>()) {
        source_ = text;
        text->setAlpha(0.0f);  // the LED digits stand for it
    }
    refresh();
}

void LedCounter::lateUpdate() {
    // The comparison keeps the sprites from being loaded and placed again each frame.
    if (auto* text = source_.get(); text && text->text() != shown_)
        refresh();
}

void LedCounter::refresh() {
    ui::Text* text = source_.get();
    std::string value = text ? text->text() : std::string();
    // Pads on the left: "42" with minDigits 3 becomes " 42", one unlit digit and two lit ones. A
    // minDigits of 0 or less adds nothing.
    if (static_cast<int>(value.size()) < minDigits)
        value.insert(0, static_cast<size_t>(minDigits) - value.size(), ' ');
    // Kept without the padding, because lateUpdate compares it with the Text's own string; a
    // padded copy would differ each frame.
    shown_ = text ? text->text() : std::string();

    ui::RectTransform& rect = ui::rectOf(gameObject());
    const float height = rect.size().y;
    const float width = height * kDigitAspect;
    while (digits_.size() < value.size()) {
        engine::GameObject& d = ui::createUIObject("Digit", &gameObject());
        auto& image = d.addComponent<ui::Image>();
        image.raycastTarget = false;
        digits_.emplace_back(&image);
    }
    // Three digits at height 120 are 100 wide each, so left is -150 and the centres fall at -100,
    // 0 and 100.
    const float left = -width * static_cast<float>(value.size()) * 0.5f;
    for (size_t i = 0; i < digits_.size(); ++i) {
        ui::Image* image = digits_[i].get();
        if (!image)
            continue;
        // Spare digits are hidden and kept for the next longer value.
        const bool used = i < value.size();
        image->gameObject().setActive(used);
        if (!used)
            continue;
        image->sprite = ui::loadSprite(spriteFor(spriteHeight, value[i]));
        ui::rectOf(image->gameObject())
            .place({0.5f, 0.5f}, {width, height},
                   {left + width * (static_cast<float>(i) + 0.5f), 0.0f});
    }
}

ui::Text& ledDisplay(engine::GameObject& parent, glm::vec2 size, int spriteHeight, int minDigits) {
    engine::GameObject& window = ui::createUIObject("LedDisplay", &parent);
    ui::rectOf(window).place({0.5f, 0.5f}, size);
    auto& frame = window.addComponent<ui::Image>();
    frame.sprite = ui::loadSprite("Sprites/ui/led_panel", {24, 24, 24, 24});
    frame.type = ui::Image::Type::Sliced;
    frame.raycastTarget = false;
    engine::GameObject& digits = ui::createUIObject("Digits", &window);
    ui::rectOf(digits).stretch({12, 10, 12, 10});
    auto& text = digits.addComponent<ui::Text>();
    text.raycastTarget = false;
    // awake looks for the Text once, so it must be on the object before the counter wakes.
    auto& counter = digits.addComponent<LedCounter>();
    counter.spriteHeight = spriteHeight;
    counter.minDigits = minDigits;
    return text;
}

}  // namespace quarzo
