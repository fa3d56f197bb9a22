/*
 * Builds the gallery's sample widgets under a canvas supplied by the caller. Except for the
 * backdrop, which stretches over the canvas, the pieces are positioned by at(), which turns the
 * gallery's downward y into the UI's upward one. The functions keep no state between calls: what
 * must go on working afterwards sits in listeners on the toggles and sliders, and these hold weak
 * references to the objects they touch. Counter, timer and progress values are fixed samples.
 */
#include "scenes/UIGalleryParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tweens.h"
#include "ui/PanelConfirm.h"
#include "ui/UIController.h"
#include "ui/UIKit.h"
#include "ui/ZavUIManager.h"

namespace quarzo::gallery {

namespace ui = engine::ui;
using engine::GameObject;

void at(GameObject& object, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    ui::RectTransform& r = ui::rectOf(object);
    // Both anchors meet at the top centre, so the size delta is the object's real size and does
    // not vary with the canvas. A position of {0, 100} becomes {0, -100}, which is 100 units below
    // the top edge. The pivot decides which point of the object lands there.
    r.setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition({position.x, -position.y});
}

void backdrop(GameObject& canvas) {
    GameObject& bg = ui::createUIObject("Backdrop", &canvas);
    ui::rectOf(bg).stretch();
    auto& image = bg.addComponent<ui::Image>();
    ui::RoundedRectStyle gradient;
    gradient.radius = 0;
    gradient.top = UIKit::navyTop();
    gradient.bottom = UIKit::navy();
    // The gradient is generated at a fifth of a pixel per unit, so 1280 units need only 256 pixels
    // of height. A smooth fade survives being stretched from that.
    gradient.height = 1280;
    gradient.pixelsPerUnit = 0.2f;
    image.sprite = ui::roundedRectSprite(gradient);
    // Otherwise the full-screen image could take pointer events meant for the canvas.
    image.raycastTarget = false;
}

void caption(GameObject& canvas, float y, const std::string& text) {
    ui::Text& t = UIKit::label(canvas, text, UIKit::kHintSize, UIKit::cyan(), true,
                               ui::Alignment::MiddleLeft);
    t.shadowOffset = {0, 0};
    // The pivot at the middle of the left edge makes x the start of the text and y its centre
    // line. The rule below is 656 wide and centred, so it also starts at -328.
    at(t.gameObject(), {-328, y}, {500, 32}, {0, 0.5f});
    GameObject& rule = ui::createUIObject("Rule", &canvas);
    at(rule, {0, y + 18}, {656, 2});
    auto& image = rule.addComponent<ui::Image>();
    image.setColor(UIKit::hex(0x27E1FF, 0.2f));
    image.raycastTarget = false;
}

ui::Text& pill(GameObject& canvas, glm::vec2 position, const std::string& icon,
               const std::string& caption) {
    ui::Image& back = UIKit::inset(canvas, {124, 56}, UIKit::panelInset(), 28);
    at(back.gameObject(), position, {124, 56});
    ui::Image& glyph = UIKit::icon(back.gameObject(), icon, {44, 44});
    ui::rectOf(glyph.gameObject()).place({0, 0.5f}, {44, 44}, {6, 0});
    ui::Text& text =
        UIKit::label(back.gameObject(), "0", 28, UIKit::title(), true, ui::Alignment::MiddleRight);
    // The icon ends at 6 + 44 = 50, so the number's area begins just after it.
    ui::rectOf(text.gameObject()).stretch({52, 0, 16, 0});
    text.bestFit = true;
    text.wrap = false;
    ui::Text& under = UIKit::label(canvas, caption, 18, UIKit::hint());
    // Positions count downwards, so adding 44 puts the caption below. The pill reaches 28 under
    // its centre and the caption starts at 32, leaving a gap of 4.
    at(under.gameObject(), position + glm::vec2(0, 44), {124, 24});
    return text;
}

void ledCounter(GameObject& canvas, glm::vec2 position, int value) {
    GameObject& panel = ui::createUIObject("Led", &canvas);
    at(panel, position, {212, 96});
    auto& back = panel.addComponent<ui::Image>();
    back.sprite = ui::loadSprite("Sprites/ui/led_panel", {24, 24, 24, 24});
    back.type = ui::Image::Type::Sliced;
    // Pads with zeros to three digits, so 7 becomes "007" and each character picks its own sprite.
    // The panel has room for three digits, so values should stay within 0 to 999.
    const std::string digits = fmt::format("{:03d}", value);
    for (size_t i = 0; i < digits.size(); ++i) {
        ui::Image& d = UIKit::icon(panel, std::string("Sprites/led/led72_") + digits[i], {60, 72});
        // Centres fall at -60, 0 and 60, so digits 60 wide touch each other and span 180 of the
        // panel's 212.
        ui::rectOf(d.gameObject()).setAnchoredPosition({-60.0f + 60.0f * i, 0});
    }
}

void periodTabs(GameObject& canvas, float y) {
    GameObject& row = ui::createUIObject("PeriodTabs", &canvas);
    at(row, {0, y}, {656, 96});
    auto& group = row.addComponent<ui::ToggleGroup>();
    const char* names[] = {"1 DAY", "7 DAYS", "30 DAYS"};
    for (int i = 0; i < 3; ++i) {
        ui::Image& back = UIKit::inset(row, {208, 88}, UIKit::panelInset());
        // Centres at -224, 0 and 224 with tabs 208 wide leave gaps of 16 and fill the row's 656
        // exactly.
        ui::rectOf(back.gameObject()).setAnchoredPosition({-224.0f + 224.0f * i, 0});
        // The tab's background has to receive the pointer for the toggle to be pressed; the lit
        // image over it lets the pointer through.
        back.raycastTarget = true;
        GameObject& tab = back.gameObject();
        GameObject& lit = ui::createUIObject("Lit", &tab);
        ui::rectOf(lit).stretch();
        auto& litImage = lit.addComponent<ui::Image>();
        litImage.sprite = ui::loadSprite("Sprites/ui/button_primary", {24, 0, 24, 0});
        litImage.type = ui::Image::Type::Sliced;
        // Scales the sliced borders to the tab's height of 88 against 96, so a side border of 24
        // is drawn as 22.
        litImage.borderScale = 88.0f / 96.0f;
        litImage.raycastTarget = false;
        ui::Text& label = UIKit::label(tab, names[i], 28, UIKit::hint(), true);
        ui::rectOf(label.gameObject()).stretch();
        auto& toggle = tab.addComponent<ui::Toggle>();
        toggle.graphic = &litImage;
        toggle.targetGraphic = &back;
        engine::Weak<ui::Text> weakLabel(&label);
        toggle.onValueChanged.addListener([weakLabel](bool on) {
            if (ui::Text* t = weakLabel.get())
                t->setColor(on ? UIKit::title() : UIKit::hint());
        });
        // The group is joined before the state is set, so the group already knows the tab when the
        // middle one is switched on.
        toggle.setGroup(&group);
        toggle.setIsOn(i == 1);
        // Colours the starting tab's label directly, so it is right even if setting the state did
        // not reach the listener.
        if (i == 1)
            label.setColor(UIKit::title());
    }
}

void switchRow(GameObject& canvas, glm::vec2 position, ZavUIManager& manager) {
    ui::Image& strip = UIKit::inset(canvas, {320, 96});
    at(strip.gameObject(), position, {320, 96});
    GameObject& row = strip.gameObject();
    ui::Image& icon = UIKit::icon(row, "Sprites/icons/music", {44, 44}, UIKit::cyan());
    ui::rectOf(icon.gameObject()).place({0, 0.5f}, {44, 44}, {16, 0});
    ui::Text& label =
        UIKit::label(row, "MUSIC", 26, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(label.gameObject()).place({0, 0.5f}, {100, 48}, {68, 0});
    ui::Slider& toggle = UIKit::onOffSwitch(row);
    ui::rectOf(toggle.gameObject()).place({1, 0.5f}, {128, 64}, {-16, 0});
    // Set before the listener is attached, so building the row cannot trigger ButtonClick.
    toggle.setValue(1.0f, false);
    engine::Weak<ZavUIManager> weak(&manager);
    // The new value is ignored: flipping the switch either way makes the same ButtonClick call, as
    // long as the manager still exists.
    toggle.onValueChanged.addListener([weak](float) {
        if (weak)
            weak->ButtonClick();
    });
}

void nicknameField(GameObject& canvas, glm::vec2 position) {
    ui::Image& back = UIKit::inset(canvas, {320, 96});
    at(back.gameObject(), position, {320, 96});
    back.raycastTarget = true;
    GameObject& o = back.gameObject();
    GameObject& frame = ui::createUIObject("Frame", &o);
    ui::rectOf(frame).stretch();
    auto& outline = frame.addComponent<ui::Image>();
    outline.sprite = ui::loadSprite("Sprites/ui/button_outline", {24, 24, 24, 24});
    outline.type = ui::Image::Type::Sliced;
    outline.setColor(UIKit::hex(0x27E1FF, 0.6f));
    outline.raycastTarget = false;
    ui::Text& placeholder = UIKit::label(o, "Nickname", UIKit::kBodySize, UIKit::hint(), false,
                                         ui::Alignment::MiddleLeft);
    // The placeholder and the typed text use identical insets and alignment, so the first
    // character appears where the hint began.
    ui::rectOf(placeholder.gameObject()).stretch({24, 0, 24, 0});
    ui::Text& text =
        UIKit::label(o, "", UIKit::kBodySize, UIKit::title(), false, ui::Alignment::MiddleLeft);
    ui::rectOf(text.gameObject()).stretch({24, 0, 24, 0});
    auto& field = o.addComponent<ui::InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 14;
    field.caretColor = UIKit::cyan();
}

void sliderRow(GameObject& canvas, glm::vec2 position) {
    GameObject& o = ui::createUIObject("Slider", &canvas);
    at(o, position, {320, 72});
    auto& hit = o.addComponent<ui::Image>();
    hit.setColor({0, 0, 0, 0});  // the whole row catches the finger
    const engine::Sprite capsule = ui::loadSprite("Sprites/ui/capsule", {16, 16, 16, 16});
    GameObject& track = ui::createUIObject("Track", &o);
    ui::rectOf(track).setAnchors({0, 0.5f}, {1, 0.5f});
    // The anchors span the row, so the width is 320 - 112 = 208. Together with the shift of -44,
    // that leaves 12 free on the left and 100 on the right, where the percentage takes 80.
    ui::rectOf(track).setSizeDelta({-112, 16});
    ui::rectOf(track).setAnchoredPosition({-44, 0});
    auto& trackImage = track.addComponent<ui::Image>();
    trackImage.sprite = capsule;
    trackImage.type = ui::Image::Type::Sliced;
    // Halves the border of 16 to 8, which is half the track's height, so the ends stay round.
    trackImage.borderScale = 0.5f;
    trackImage.setColor(UIKit::panelInset());
    GameObject& fill = ui::createUIObject("Fill", &track);
    // The fill and the handle both start at the track's left edge. The slider moves them through
    // the rects assigned to it below.
    ui::rectOf(fill).setAnchors({0, 0}, {0, 1});
    ui::rectOf(fill).setSizeDelta({0, 0});
    auto& fillImage = fill.addComponent<ui::Image>();
    fillImage.sprite = capsule;
    fillImage.type = ui::Image::Type::Sliced;
    fillImage.borderScale = 0.5f;
    fillImage.setColor(UIKit::cyan());
    GameObject& handle = ui::createUIObject("Handle", &track);
    ui::rectOf(handle).setAnchors({0, 0.5f}, {0, 0.5f});
    ui::rectOf(handle).setSizeDelta({44, 44});
    auto& knob = handle.addComponent<ui::Image>();
    knob.sprite = ui::loadSprite("Sprites/ui/circle");
    ui::Text& value = UIKit::label(o, "60%", 28, UIKit::title(), true, ui::Alignment::MiddleRight);
    ui::rectOf(value.gameObject()).place({1, 0.5f}, {80, 48}, {0, 0});
    auto& slider = o.addComponent<ui::Slider>();
    slider.fillRect = &ui::rectOf(fill);
    slider.handleRect = &ui::rectOf(handle);
    slider.targetGraphic = &knob;
    slider.pressedScale = 1.0f;
    engine::Weak<ui::Text> weakValue(&value);
    slider.onValueChanged.addListener([weakValue](float v) {
        // Rounds instead of truncating: 0.456 shows as 46%, not 45%.
        if (ui::Text* t = weakValue.get())
            t->setText(fmt::format("{}%", static_cast<int>(std::lround(v * 100))));
    });
    // The label was created reading "60%", so it matches without the listener. Change both
    // together.
    slider.setValue(0.6f, false);
}

void fills(GameObject& canvas, glm::vec2 position) {
    GameObject& o = ui::createUIObject("Fills", &canvas);
    at(o, position, {320, 72});
    // A progress bar as the revive offer drains it.
    GameObject& bar = ui::createUIObject("Bar", &o);
    ui::rectOf(bar).place({0, 0.5f}, {210, 28}, {0, 0});
    auto& barBack = bar.addComponent<ui::Image>();
    barBack.sprite = ui::loadSprite("Sprites/ui/capsule", {16, 16, 16, 16});
    barBack.type = ui::Image::Type::Sliced;
    // 16 * 0.875 = 14, half the bar's height of 28. The fill inside is 22 high, so its scale of
    // 0.6875 gives 11 in the same way.
    barBack.borderScale = 0.875f;
    barBack.setColor(UIKit::panelInset());
    GameObject& fillArea = ui::createUIObject("FillArea", &bar);
    ui::rectOf(fillArea).stretch({3, 3, 3, 3});
    GameObject& fill = ui::createUIObject("Fill", &fillArea);
    // The right anchor is the progress: 0.65 of the inner width of 204 is about 133 units.
    // Changing that anchor resizes the fill without touching its size delta.
    ui::rectOf(fill).setAnchors({0, 0}, {0.65f, 1});
    ui::rectOf(fill).setSizeDelta({0, 0});
    auto& barFill = fill.addComponent<ui::Image>();
    barFill.sprite = ui::loadSprite("Sprites/ui/capsule", {16, 16, 16, 16});
    barFill.type = ui::Image::Type::Sliced;
    barFill.borderScale = 0.6875f;
    barFill.setColor(UIKit::orange());
    // A radial timer.
    GameObject& timer = ui::createUIObject("Timer", &o);
    ui::rectOf(timer).place({1, 0.5f}, {72, 72}, {0, 0});
    auto& disc = timer.addComponent<ui::Image>();
    disc.sprite = ui::loadSprite("Sprites/ui/circle");
    disc.setColor(UIKit::panelInset());
    auto& sweep = ui::createUIObject("Sweep", &timer).addComponent<ui::Image>();
    sweep.sprite = ui::loadSprite("Sprites/ui/ring");
    sweep.type = ui::Image::Type::Filled;
    sweep.fillMethod = ui::Image::FillMethod::Radial360;
    sweep.fillOrigin = 2;
    // The ring's amount and the "7" in the middle are set separately, and nothing here keeps them
    // in step.
    sweep.setFillAmount(0.7f);
    sweep.setColor(UIKit::good());
    ui::rectOf(sweep.gameObject()).stretch();
    ui::Text& seconds = UIKit::label(timer, "7", 30, UIKit::title(), true);
    ui::rectOf(seconds.gameObject()).stretch();
}

}  // namespace quarzo::gallery
