/*
 * Builds the screens' common widgets as trees of UI objects: each builder creates a root under the
 * given parent, adds images, text or a control, and returns a reference for the caller to position
 * or adjust. Art is loaded by path, and a missing texture is replaced by a painted shape in the
 * panels, buttons, discs, switch and insets. Larger builders reuse the smaller ones, then override
 * what those set, so the order of the assignments matters. Layers that are only decoration stop
 * taking raycasts, which leaves presses to the graphic below.
 */
#include "ui/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// A UI-kit sprite with its nine-slice border (left, bottom, right, top), or a rounded rectangle
// painted in code when the file is missing.
engine::Sprite kitSprite(const char* path, glm::vec4 border, float fallbackRadius) {
    // A missing file is recognised by the sprite's null texture, not by an error.
    engine::Sprite s = ui::loadSprite(path, border);
    if (s.texture)
        return s;
    ui::RoundedRectStyle style;
    style.radius = fallbackRadius;
    style.pixelsPerUnit = 1;
    return ui::roundedRectSprite(style);
}

// Leaves borderScale and raycastTarget at their defaults; callers change them through the returned
// reference.
ui::Image& slicedImage(GameObject& object, const engine::Sprite& sprite, glm::vec4 color) {
    auto& image = object.addComponent<ui::Image>();
    image.sprite = sprite;
    image.type = ui::Image::Type::Sliced;
    image.setColor(color);
    return image;
}

}  // namespace

// Each colour byte is shifted down, masked and divided by 255: 0xFF8A1F gives 255, 138 and 31, so
// about (1.0, 0.54, 0.12). Bits above the low 24 are ignored, which is why alpha is a separate
// argument.
glm::vec4 UIKit::hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

GameObject& UIKit::panel(GameObject& parent, glm::vec2 size, glm::vec4 color, float unit) {
    GameObject& root = ui::createUIObject("Panel", &parent);
    ui::rectOf(root).place({0.5f, 0.5f}, size);
    // The shadow is drawn 48 units larger on every side and 8 units low, under the panel.
    GameObject& shadow = ui::createUIObject("Shadow", &root);
    // Insets run left, bottom, right, top, and negative ones push the edges outwards. The 8-unit
    // drop makes the bottom 48 + 8 = 56 and the top 48 - 8 = 40. With a unit of 1/0.6 the sides
    // reach out 80, which a dialog scale of 0.6 shows as 48 again.
    ui::rectOf(shadow).stretch(glm::vec4(-48, -56, -48, -40) * unit);
    // The shadow, body and rim cover the panel whatever lays out its content.
    ui::rectOf(shadow).setIgnoresLayout(true);
    engine::Sprite shadowSprite = ui::loadSprite("Sprites/ui/panel_shadow", {72, 72, 72, 72});
    if (!shadowSprite.texture)
        shadowSprite = ui::softShadowSprite(24, 48);
    auto& shadowImage = slicedImage(shadow, shadowSprite, glm::vec4(1.0f));
    shadowImage.raycastTarget = false;
    shadowImage.borderScale = unit;

    GameObject& body = ui::createUIObject("Body", &root);
    ui::rectOf(body).stretch();
    ui::rectOf(body).setIgnoresLayout(true);
    slicedImage(body, kitSprite("Sprites/ui/panel", {32, 32, 32, 32}, 24), color).borderScale =
        unit;
    // A faint neon rim, the arcade machine's edge strip.
    GameObject& rim = ui::createUIObject("Rim", &root);
    ui::rectOf(rim).stretch();
    ui::rectOf(rim).setIgnoresLayout(true);
    auto& rimImage = slicedImage(rim, kitSprite("Sprites/ui/panel_outline", {32, 32, 32, 32}, 24),
                                 hex(0x27E1FF, 0.28f));
    // The rim lies over the whole body, so it must let presses through to the body's image.
    rimImage.raycastTarget = false;
    rimImage.borderScale = unit;
    return root;
}

ui::Image& UIKit::backdrop(GameObject& canvas) {
    GameObject& bg = ui::createUIObject("Backdrop", &canvas);
    ui::sizeToScreen(ui::rectOf(bg));
    auto& image = bg.addComponent<ui::Image>();
    ui::RoundedRectStyle gradient;
    gradient.radius = 0;
    gradient.top = navyTop();
    gradient.bottom = navy();
    // The gradient spans the 1280-unit reference height, but at 0.05 pixels per unit that needs
    // only 1280 * 0.05 = 64 pixels, enough for a smooth vertical fade.
    gradient.height = 1280;
    gradient.pixelsPerUnit = 0.05f;
    image.sprite = ui::roundedRectSprite(gradient);
    image.raycastTarget = false;
    return image;
}

GameObject& UIKit::scrim(GameObject& parent, float alpha) {
    GameObject& scrim = ui::createUIObject("Scrim", &parent);
    ui::sizeToScreen(ui::rectOf(scrim));
    // Unlike the backdrop, this image keeps its default raycastTarget, which is how it catches
    // presses meant for the widgets behind it.
    scrim.addComponent<ui::Image>().setColor({0.0f, 0.0f, 0.0f, alpha});
    return scrim;
}

ui::Text& UIKit::label(GameObject& parent, const std::string& text, float size, glm::vec4 color,
                       bool bold, ui::Alignment alignment) {
    GameObject& o = ui::createUIObject("Label", &parent);
    auto& t = o.addComponent<ui::Text>();
    t.font = bold ? ui::Font::bold() : ui::Font::regular();
    t.fontSize = size;
    t.setColor(color);
    t.alignment = alignment;
    t.setText(text);
    // Only bold text gets this shadow. button() always asks for bold and then replaces these
    // values, so a change here doesn't reach button labels.
    if (bold) {
        t.shadowOffset = {0, -3};
        t.shadowColor = {0, 0, 0, 0.45f};
    }
    return t;
}

ui::Button& UIKit::button(GameObject& parent, const std::string& text, glm::vec2 size,
                          ButtonStyle style) {
    GameObject& o = ui::createUIObject("Button", &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, size);
    const bool primary = style == ButtonStyle::Primary;
    // Only the left and right borders are kept from stretching; with no top or bottom border the
    // painted height scales as one piece.
    engine::Sprite sprite = ui::loadSprite(
        primary ? "Sprites/ui/button_primary" : "Sprites/ui/button_secondary", {24, 0, 24, 0});
    if (!sprite.texture) {
        ui::RoundedRectStyle shape;
        shape.radius = 18;
        // The secondary style uses one colour at both ends, so its fill is flat and the cyan
        // outline marks the edge; the primary style has a gradient and no outline.
        shape.top = primary ? orange() : frame();
        shape.bottom = primary ? hex(0xFF5A1F) : frame();
        shape.outlineWidth = primary ? 0 : 3;
        shape.outlineColor = cyan();
        shape.height = kTouchHeight;
        shape.pixelsPerUnit = 1;
        sprite = ui::roundedRectSprite(shape);
    }
    auto& image = slicedImage(o, sprite, glm::vec4(1.0f));
    // The sprites are painted 96 units tall: the corners follow the button's height.
    const float unit = size.y / kTouchHeight;
    image.borderScale = unit;
    auto& b = o.addComponent<ui::Button>();
    b.targetGraphic = &image;
    // Everything inside the button scales with `unit`. A 72-unit button has a unit of 0.75, so the
    // label starts at 36 * 0.75 = 27 and best fit may shrink it to 18 * 0.75 = 13.5.
    ui::Text& t = label(o, text, 36 * unit, primary ? hex(0xFFFFFF) : cyan(), true);
    // An inset of 4 at the bottom against 0 at the top raises the text's centre by 2 units, times
    // `unit`.
    ui::rectOf(t.gameObject()).stretch(glm::vec4(16, 4, 16, 0) * unit);
    t.bestFit = true;
    t.wrap = false;
    t.minFontSize = 18 * unit;
    // Must follow label(), which has already set the general bold shadow.
    if (primary) {
        t.shadowOffset = glm::vec2(0, -2) * unit;
        t.shadowColor = hex(0x9A2E00, 0.8f);
    } else {
        t.shadowOffset = {0, 0};
    }
    return b;
}

ui::Button& UIKit::iconButton(GameObject& parent, const std::string& iconName, float diameter,
                              glm::vec4 color, glm::vec4 iconColor) {
    GameObject& o = ui::createUIObject("IconButton", &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, {diameter, diameter});
    auto& disc = o.addComponent<ui::Image>();
    disc.sprite = ui::loadSprite("Sprites/ui/circle");
    if (!disc.sprite.texture)
        disc.sprite = ui::circleSprite(diameter);
    disc.setColor(color);
    GameObject& rim = ui::createUIObject("Rim", &o);
    ui::rectOf(rim).stretch();
    auto& ring = rim.addComponent<ui::Image>();
    ring.sprite = ui::loadSprite("Sprites/ui/ring");
    ring.setColor(hex(0x27E1FF, 0.45f));
    ring.raycastTarget = false;
    // The icon takes 56 % of the diameter, about 54 units on a 96-unit disc, which leaves a margin
    // inside the rim.
    ui::Image& glyph = icon(o, "Sprites/icons/" + iconName, glm::vec2(diameter * 0.56f), iconColor);
    glyph.raycastTarget = false;
    auto& b = o.addComponent<ui::Button>();
    // The rim and glyph ignore raycasts, so presses land on the disc, the same graphic the button
    // targets.
    b.targetGraphic = &disc;
    return b;
}

ui::Image& UIKit::icon(GameObject& parent, const std::string& path, glm::vec2 size,
                       glm::vec4 color) {
    GameObject& o = ui::createUIObject("Icon", &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, size);
    auto& image = o.addComponent<ui::Image>();
    image.sprite = ui::loadSprite(path);
    image.preserveAspect = true;
    image.setColor(color);
    image.raycastTarget = false;
    return image;
}

ui::Slider& UIKit::onOffSwitch(GameObject& parent) {
    // Track 128 x 64: a dark capsule, a lit capsule that fills when on, and a white knob.
    GameObject& o = ui::createUIObject("Switch", &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, {128, 64});
    const engine::Sprite capsule = kitSprite("Sprites/ui/capsule", {16, 16, 16, 16}, 16);
    auto& track = slicedImage(o, capsule, hex(0x0A0E24));
    track.borderScale = 2.0f;  // a 64-unit tall capsule from the 32-pixel sprite
    GameObject& fillArea = ui::createUIObject("FillArea", &o);
    ui::rectOf(fillArea).stretch();
    GameObject& fill = ui::createUIObject("Fill", &fillArea);
    // The fill starts with no width on the left edge, at full height; the slider takes it over
    // through `fillRect`.
    ui::rectOf(fill).setAnchors({0, 0}, {0, 1});
    ui::rectOf(fill).setSizeDelta({0, 0});
    auto& fillImage = slicedImage(fill, capsule, good());
    fillImage.borderScale = 2.0f;
    fillImage.raycastTarget = false;
    GameObject& handleArea = ui::createUIObject("HandleArea", &o);
    // Insets of 32, half the track's height, keep the knob inside the capsule's round ends: its
    // centre runs from 32 to 96 on the 128-unit track. At the left end the 52-unit knob covers 6
    // to 58, a 6-unit margin that matches the one above and below it.
    ui::rectOf(handleArea).stretch({32, 0, 32, 0});
    GameObject& handle = ui::createUIObject("Handle", &handleArea);
    ui::rectOf(handle).setAnchors({0, 0.5f}, {0, 0.5f});
    ui::rectOf(handle).setSizeDelta({52, 52});
    auto& knob = handle.addComponent<ui::Image>();
    knob.sprite = ui::loadSprite("Sprites/ui/circle");
    if (!knob.sprite.texture)
        knob.sprite = ui::circleSprite(52);
    knob.raycastTarget = false;
    auto& slider = o.addComponent<ui::Slider>();
    // Whole numbers leave no resting place between off and on.
    slider.wholeNumbers = true;
    slider.clickToggles = true;
    slider.fillRect = &ui::rectOf(fill);
    slider.handleRect = &ui::rectOf(handle);
    // The fill and knob take no raycasts, so the track, on the slider's own object, receives the
    // presses.
    slider.targetGraphic = &track;
    slider.pressedScale = 1.0f;
    return slider;
}

ui::Image& UIKit::inset(GameObject& parent, glm::vec2 size, glm::vec4 color, float radius) {
    GameObject& o = ui::createUIObject("Inset", &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, size);
    auto& image = slicedImage(o, kitSprite("Sprites/ui/button", {24, 24, 24, 24}, radius), color);
    // A radius of 18 draws the sprite's borders at their own size; 9 gives a scale of 0.5, so the
    // 24-unit borders shrink to 12.
    image.borderScale = radius / 18.0f;
    image.raycastTarget = false;
    return image;
}

}  // namespace quarzo
