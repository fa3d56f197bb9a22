/*
 * Makes the pieces of the in-game panels from UIKit parts, keeping no state between calls. Each
 * helper creates its objects under the one it is given and returns the part that the caller goes
 * on to use. Cards are filled in one of two ways: title, wideButton and statCell sit at fixed
 * offsets from an edge or the centre, while column stacks the card's children and row supplies
 * them.
 */
#include "scenes/OverlayParts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LedCounter.h"

namespace quarzo::overlay {

namespace ui = engine::ui;
using engine::GameObject;

namespace {
constexpr float kWideButton = 440;
}  // namespace

GameObject& fullScreen(GameObject& parent, const char* name) {
    GameObject& o = ui::createUIObject(name, &parent);
    ui::sizeToScreen(ui::rectOf(o));
    return o;
}

// Callers reach the card through the returned image's object; moving that object moves the whole
// card with its content.
ui::Image& slidingCard(GameObject& parent, glm::vec2 size, float restY) {
    GameObject& card = UIKit::panel(parent, size);
    card.setName("Card");
    auto& handle = card.addComponent<ui::Image>();
    // Zero alpha keeps the image unseen, and with the raycast off it takes no touches meant for
    // the card's buttons.
    handle.setColor({0, 0, 0, 0});
    handle.raycastTarget = false;
    ui::rectOf(card).setAnchoredPosition({0, restY});
    return handle;
}

// The offset counts upwards from the top edge, so a title inside the card needs a negative y.
ui::Text& title(GameObject& card, const std::string& text, float y, glm::vec4 color) {
    ui::Text& t = UIKit::label(card, text, UIKit::kTitleSize, color, true);
    ui::rectOf(t.gameObject()).place({0.5f, 1}, {560, 72}, {0, y});
    return t;
}

ui::Button& wideButton(GameObject& card, const char* name, const std::string& text, float y,
                       UIKit::ButtonStyle style, const char* icon) {
    ui::Button& b = UIKit::button(card, text, {kWideButton, UIKit::kTouchHeight}, style);
    b.gameObject().setName(name);
    ui::rectOf(b.gameObject()).place({0.5f, 0.5f}, {kWideButton, UIKit::kTouchHeight}, {0, y});
    // A null icon leaves the kit's label as it is.
    if (icon) {
        ui::Image& glyph =
            UIKit::icon(b.gameObject(), std::string("Sprites/icons/") + icon, {52, 52},
                        style == UIKit::ButtonStyle::Primary ? UIKit::title() : UIKit::cyan());
        // The icon covers 36 to 88 from the left edge; the label's left margin of 100 leaves 12
        // between them.
        ui::rectOf(glyph.gameObject()).place({0, 0.5f}, {52, 52}, {36, 0});
        // The label keeps clear of the icon.
        if (auto* label = b.gameObject().getComponentInChildren<ui::Text>())
            ui::rectOf(label->gameObject()).stretch({100, 4, 40, 0});
    }
    return b;
}

// The caption hangs from the top and the value stands on the bottom, so extra height goes between
// them: in a cell of 120 the caption ends at 78 and the value's box at 64, which leaves 14.
ui::Text& statCell(GameObject& card, const char* caption, glm::vec2 at, float height) {
    ui::Image& cell = UIKit::inset(card, {260, height});
    ui::rectOf(cell.gameObject()).place({0.5f, 0.5f}, {260, height}, at);
    ui::Text& label =
        UIKit::label(cell.gameObject(), caption, UIKit::kHintSize, UIKit::hint(), true);
    label.shadowOffset = {0, 0};
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {240, 32}, {0, -10});
    ui::Text& value = UIKit::label(cell.gameObject(), "0", 44, UIKit::title(), true);
    ui::rectOf(value.gameObject()).place({0.5f, 0}, {240, 56}, {0, 8});
    return value;
}

ui::LinearLayoutGroup& column(GameObject& card, glm::vec4 padding, float spacing) {
    auto& group = card.addComponent<ui::LinearLayoutGroup>();
    group.vertical = true;
    group.padding = padding;
    group.spacing = spacing;
    group.childAlignment = ui::Alignment::UpperCenter;
    group.fitHeight = true;
    return group;
}

GameObject& row(GameObject& column, const char* name, glm::vec2 size) {
    GameObject& r = ui::createUIObject(name, &column);
    ui::rectOf(r).place({0.5f, 1}, size);
    return r;
}

ui::Text& captionedLed(GameObject& row, const char* caption, float x, glm::vec2 size,
                       int spriteHeight, glm::vec4 captionColor) {
    ui::Text& label = UIKit::label(row, caption, 22, captionColor, true);
    label.shadowOffset = {0, 0};
    // A caption may be wider than its display: over one of 160 it still gets 200. It is 28 high
    // and the display starts at 32, a gap of 4.
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {std::max(size.x, 200.0f), 28}, {x, 0});
    ui::Text& value = ledDisplay(row, size, spriteHeight, 3);
    // The returned text sits inside the display's own object, so the parent is placed; moving the
    // text alone would shift the digits within their frame.
    ui::rectOf(*value.gameObject().parent()).place({0.5f, 1}, size, {x, -32});
    return value;
}

}  // namespace quarzo::overlay
