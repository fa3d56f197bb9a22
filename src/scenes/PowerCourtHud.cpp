/*
 * Lays out the practice court's screen and wires it to the figure's player. PowerPracticeHud on
 * the canvas root gets the player and the two counter texts, and takes the home button's click.
 * The shoot button gets a ZavUIButton, and the power meter is placed from the button's position
 * and size. A separate function binds the menu button that loads the scene.
 */
#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerFigure.h"
#include "game/PowerMeter.h"
#include "game/PowerPracticeHud.h"
#include "game/ZavUIButton.h"
#include "scenes/PowerCourt.h"
#include "sim/Player.h"
#include "ui/LedCounter.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Under the 100-unit banner strip, as the games' HUD.
constexpr float kTop = -108;
constexpr float kRowHeight = 136;
// The corner buttons: a full touch target, clear of the screen edge.
constexpr float kSideButton = UIKit::kTouchHeight;
constexpr float kSideMargin = UIKit::kScreenMargin;
// Each counter's distance from the row's middle: a display 160 wide spans 114 to 274, within the
// row's half width of 320.
constexpr float kCounterX = 194;
constexpr glm::vec2 kDisplay{160, 72};
// The shoot button under the right thumb; the meter above it.
constexpr float kShootButton = 208;
// An offset from the bottom right corner, so x is negative to move inwards.
constexpr glm::vec2 kShootButtonAt{-56, 96};
constexpr float kMeterHeight = 400;
constexpr float kMeterOverShare = 0.3f;
constexpr int kCanvasOrder = 10;

// The caption takes 6 to 34 below the row's top and the display 34 to 106, which leaves 30 free in
// a row of 136.
ui::Text& counter(GameObject& row, const char* caption, float x) {
    ui::Text& label = UIKit::label(row, caption, 22, UIKit::hint(), true);
    label.shadowOffset = {0, 0};
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {160, 28}, {x, -6});
    ui::Text& value = ledDisplay(row, kDisplay, 72, 3);
    // The display's frame is the text's parent, so the parent is what gets placed.
    ui::rectOf(*value.gameObject().parent()).place({0.5f, 1}, kDisplay, {x, -34});
    return value;
}

}  // namespace

void buildPowerCourtHud(const PlayerFigure& figure) {
    ui::Canvas& canvas = ui::createCanvas("PowerCanvas", kCanvasOrder);
    GameObject& root = canvas.gameObject();
    auto& hud = root.addComponent<PowerPracticeHud>();
    hud.player = figure.player;

    GameObject& row = ui::createUIObject("Hud", &root);
    ui::rectOf(row).place({0.5f, 1}, {640, kRowHeight}, {0, kTop});
    ui::Image& strip = UIKit::inset(row, {640, kRowHeight}, UIKit::hex(0x0B1026, 0.6f), 24);
    ui::rectOf(strip.gameObject()).stretch();
    hud.shotsText = &counter(row, "SHOTS", -kCounterX);
    hud.inText = &counter(row, "IN", kCounterX);
    ui::Text& title = UIKit::label(row, "PRACTICE", 40, UIKit::gold(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 0.5f}, {260, 56}, {0, 8});
    ui::Text& hint = UIKit::label(row, "free shooting", UIKit::kHintSize, UIKit::hint());
    ui::rectOf(hint.gameObject()).place({0.5f, 0.5f}, {260, 30}, {0, -34});
    hint.shadowOffset = {0, 0};

    ui::Button& home = UIKit::iconButton(root, "home", kSideButton, UIKit::frame());
    home.gameObject().setName("HomeButton");
    // Hangs 16 below the counter row: -108 - 136 - 16 puts its top at -260.
    ui::rectOf(home.gameObject())
        .place({0, 1}, {kSideButton, kSideButton}, {kSideMargin, kTop - kRowHeight - 16});
    home.onClick.addListener([&hud] { hud.HomeBtnCallback(); });

    // The shoot button: an orange disc with the ball, held to charge.
    ui::Button& shoot = UIKit::iconButton(root, "ball", kShootButton, UIKit::orange());
    shoot.gameObject().setName("ShootButton");
    // A white rim reads on the orange disc where the kit's cyan one turns muddy.
    for (GameObject* part : shoot.gameObject().children())
        if (part->name() == "Rim")
            part->getComponent<ui::Image>()->setColor(UIKit::hex(0xFFFFFF, 0.9f));
    ui::rectOf(shoot.gameObject()).place({1, 0}, {kShootButton, kShootButton}, kShootButtonAt);
    // No click listener is bound to this button, unlike the home button; the hold is left to this
    // component.
    shoot.gameObject().addComponent<ZavUIButton>();
    ui::Text& holdLabel =
        UIKit::label(root, "HOLD TO SHOOT", UIKit::kHintSize, UIKit::title(), true);
    // The label is 52 wider than the button, so its right edge moves 26 further right, to -30, and
    // both share the centre at -160. Its top, at 56 + 32 = 88, stays 8 below the button.
    ui::rectOf(holdLabel.gameObject())
        .place({1, 0}, {260, 32},
               {kShootButtonAt.x + (260 - kShootButton) * 0.5f, kShootButtonAt.y - 40});

    PowerMeter& meter = PowerMeter::build(root, kMeterHeight, kMeterOverShare);
    // Centred over the button, its percent label clear of the button's top.
    const glm::vec2 size = ui::rectOf(meter.gameObject()).sizeDelta();
    // The meter's width is read from the built object, so the centring survives a change in
    // PowerMeter. A width of 100 would give -56 - 54 = -110, with its centre at -160 like the
    // button's.
    const float meterRight = kShootButtonAt.x - (kShootButton - size.x) * 0.5f;
    // 96 + 208 + 60 = 364 from the screen's bottom; the 60 is the room for the percent label.
    const float meterBottom = kShootButtonAt.y + kShootButton + 60;
    ui::rectOf(meter.gameObject()).place({1, 0}, size, {meterRight, meterBottom});
}

void openPowerCourtOnClick(ui::Button& practice) {
    // The listener keeps a pointer to the engine, not a reference to the button. The scene name
    // must match the one given to the registry.
    engine::Engine* engine = &practice.engine();
    practice.onClick.addListener([engine] {
        sounds::button();
        engine->scenes().loadScene("PowerCourt");
    });
}

}  // namespace quarzo
