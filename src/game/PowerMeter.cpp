/*
 * Shows the shot's power as two stacked bars and a percentage. build() creates the objects once
 * and stores weak links to those that change; update() then reads the current shooter each frame,
 * has levelsFor() turn its power into fill amounts, and writes them to the images and the text.
 * The meter changes nothing in the shooter. The two bars split at maxPower, so the lower one is
 * full before the upper one starts to fill.
 */
#include "game/PowerMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "sim/Player.h"
#include "sim/ZavShooter.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {

constexpr float kBarWidth = 44;
constexpr float kInset = 6;

// The gradient and the rounded corners are made for the given height, so pass the height the bar
// is drawn at. An outline with zero alpha, the default, means no outline.
engine::Sprite barSprite(glm::vec4 top, glm::vec4 bottom, float height, glm::vec4 outline = {}) {
    ui::RoundedRectStyle style;
    style.radius = 10;
    style.top = top;
    style.bottom = bottom;
    style.height = height;
    if (outline.a > 0) {
        style.outlineWidth = 2;
        style.outlineColor = outline;
    }
    return ui::roundedRectSprite(style);
}

// Places a bar by its bottom centre, y units above the parent's lower edge. It ignores touches, so
// they can reach what lies behind the meter.
ui::Image& bar(engine::GameObject& parent, const char* name, engine::Sprite sprite, float width,
               float height, float y) {
    engine::GameObject& o = ui::createUIObject(name, &parent);
    ui::rectOf(o).place({0.5f, 0}, {width, height}, {0, y});
    auto& image = o.addComponent<ui::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

}  // namespace

// Example with minPower 1, maxPower 3 and overchargeTop 3.8: power 2 gives full 0.5, over 0 and 50
// percent; power 3.4 gives full 1, over 0.4 / 0.8 = 0.5 and 120 percent. An empty or reversed
// range returns zeros, which also avoids dividing by zero.
PowerMeter::Levels PowerMeter::levelsFor(float power, float minPower, float maxPower,
                                         float overchargeTop) {
    Levels l;
    const float range = maxPower - minPower;
    if (range <= 0)
        return l;
    // The power adds up frame by frame in float: a hold of exactly poseTime shows full.
    constexpr float kRounding = 1e-4f;
    // Sets exactly 1, because update() compares with 1 to choose the gold look. A sum that ends a
    // hair short would otherwise keep the charging colours beside a text of 100%.
    l.full =
        power >= maxPower - kRounding ? 1.0f : std::clamp((power - minPower) / range, 0.0f, 1.0f);
    if (overchargeTop > maxPower)
        l.over = std::clamp((power - maxPower) / (overchargeTop - maxPower), 0.0f, 1.0f);
    // Has no upper clamp, so the number can go on rising after the overcharge bar is full.
    l.percent = static_cast<int>(std::lround(std::max(0.0f, power - minPower) / range * 100.0f));
    return l;
}

void PowerMeter::update() {
    ZavShooter* shooter = ZavShooter::shooter;
    if (!shooter)
        return;
    // Stays set once a charge has been seen, so the power left after a release remains on show.
    if (shooter->shootStart)
        shotSeen_ = true;
    const Levels l =
        shotSeen_ ? levelsFor(shooter->power, shooter->minPower, shooter->maxPower, overchargeTop)
                  : Levels{};
    if (ui::Image* f = fill.get()) {
        f->setFillAmount(l.full);
        // Full is the tuned shot: the bar turns gold there.
        f->sprite = l.full >= 1.0f ? fullSprite : chargingSprite;
    }
    if (ui::Image* o = overFill.get())
        o->setFillAmount(l.over);
    if (ui::Text* t = percent.get()) {
        t->setText(std::to_string(l.percent) + "%");
        // Overcharge is tested first, since the lower bar is full then too and gold would win.
        t->setColor(l.over > 0       ? UIKit::warning()
                    : l.full >= 1.0f ? UIKit::gold()
                                     : UIKit::title());
    }
}

// With height 400 and overShare 0.25, the lower bar is 300 tall and the zone 100, starting at y =
// 6 + 300 = 306. The same sum places the tinted zone, its fill, the tick and the MAX label, so
// they must change together.
PowerMeter& PowerMeter::build(engine::GameObject& parent, float height, float overShare) {
    engine::GameObject& root = ui::createUIObject("PowerMeter", &parent);
    const float overHeight = height * overShare;
    const float fullHeight = height - overHeight;
    ui::rectOf(root).place({0.5f, 0.5f}, {kBarWidth + 2 * kInset, height + 2 * kInset});
    auto& meter = root.addComponent<PowerMeter>();

    ui::Image& frame = UIKit::inset(root, {kBarWidth + 2 * kInset, height + 2 * kInset},
                                    UIKit::hex(0x0B1026, 0.85f), 16);
    ui::rectOf(frame.gameObject()).stretch();
    // The overcharge zone is tinted and outlined red even when empty: it reads as "too much".
    bar(root, "OverZone",
        barSprite(UIKit::hex(0xFF2E4D, 0.25f), UIKit::hex(0xFF2E4D, 0.12f), overHeight,
                  UIKit::hex(0xFF2E4D, 0.8f)),
        kBarWidth, overHeight, kInset + fullHeight);
    // The meter keeps both sprites because update() swaps them; bar() gets its own copy.
    meter.chargingSprite = barSprite(UIKit::hex(0xFFB347), UIKit::hex(0xFF5A1F), fullHeight);
    meter.fullSprite = barSprite(UIKit::hex(0xFFF1A8), UIKit::gold(), fullHeight);
    ui::Image& fill = bar(root, "PowerFill", meter.chargingSprite, kBarWidth, fullHeight, kInset);
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Vertical;
    fill.fillOrigin = 0;
    fill.setFillAmount(0);
    meter.fill = &fill;
    ui::Image& over =
        bar(root, "OverFill", barSprite(UIKit::hex(0xFF6A7E), UIKit::hex(0xFF2E4D), overHeight),
            kBarWidth, overHeight, kInset + fullHeight);
    over.type = ui::Image::Type::Filled;
    over.fillMethod = ui::Image::FillMethod::Vertical;
    over.fillOrigin = 0;
    over.setFillAmount(0);
    meter.overFill = &over;

    // The full mark: a white tick across the bar where the overcharge begins.
    engine::GameObject& tick = ui::createUIObject("FullMark", &root);
    // The tick is 56 + 16 = 72 wide and sticks out 8 on each side of the frame.
    ui::rectOf(tick).place({0.5f, 0}, {kBarWidth + 2 * kInset + 16, 4}, {0, kInset + fullHeight});
    auto& line = tick.addComponent<ui::Image>();
    line.setColor(UIKit::title());
    line.raycastTarget = false;
    ui::Text& max = UIKit::label(root, "MAX", UIKit::kHintSize, UIKit::title(), true,
                                 ui::Alignment::MiddleRight);
    // Ends at x = -88 + 80 = -8, where the tick begins; the 15 is half the label's height and
    // centres it on the mark.
    ui::rectOf(max.gameObject()).place({0, 0}, {80, 30}, {-88, kInset + fullHeight - 15});

    ui::Text& caption = UIKit::label(root, "POWER", UIKit::kHintSize, UIKit::body(), true);
    ui::rectOf(caption.gameObject()).place({0.5f, 1}, {140, 30}, {0, 40});
    ui::Text& percent = UIKit::label(root, "0%", UIKit::kBodySize, UIKit::title(), true);
    ui::rectOf(percent.gameObject()).place({0.5f, 0}, {140, 40}, {0, -46});
    meter.percent = &percent;
    return meter;
}

}  // namespace quarzo
