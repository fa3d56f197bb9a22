#include "scenes/StageHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/BallInCue.h"
#include "ui/LedCounter.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The same strip as the other modes' HUD, with four displays in it: each is as wide as its
// digits need (a digit is 5/6 of its height, the window adds 24 across and 20 up and down).
constexpr float kTop = -108;
constexpr float kRowHeight = 136;
// The ball-in cue keeps this far under the HUD's strip.
constexpr float kCueGap = 16;
// The corner buttons: a full touch target, clear of the screen edge.
constexpr float kSideButton = UIKit::kTouchHeight;
constexpr float kSideMargin = UIKit::kScreenMargin;

struct Display {
    const char* caption;
    float x;
    glm::vec2 size;
    int minDigits;
    bool gold;
};
constexpr Display kStage{"STAGE", -256, {112, 72}, 2, false};
constexpr Display kScore{"SCORE", -104, {176, 80}, 3, true};
constexpr Display kTarget{"TARGET", 70, {156, 72}, 3, false};
constexpr Display kTime{"TIME", 234, {156, 72}, 3, false};

ui::Text& display(GameObject& row, const Display& d) {
    ui::Text& label =
        UIKit::label(row, d.caption, 22, d.gold ? UIKit::gold() : UIKit::hint(), true);
    label.shadowOffset = {0, 0};
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {d.size.x, 28}, {d.x, -6});
    ui::Text& value = ledDisplay(row, d.size, 72, d.minDigits);
    // Displays of different heights share the row's middle below the captions.
    ui::rectOf(*value.gameObject().parent())
        .place({0.5f, 1}, d.size, {d.x, -34 - (80 - d.size.y) * 0.5f});
    return value;
}

}  // namespace

StageHud StageHud::build(GameObject& canvas) {
    StageHud hud;

    GameObject& cues = ui::createUIObject("BallInCues", &canvas);
    ui::sizeToScreen(ui::rectOf(cues));
    cues.addComponent<BallInCue>().topClearance = -kTop + kRowHeight + kCueGap;

    GameObject& row = ui::createUIObject("Hud", &canvas);
    ui::rectOf(row).place({0.5f, 1}, {640, kRowHeight}, {0, kTop});
    // A dark strip behind the counters keeps them readable over the court.
    ui::Image& strip = UIKit::inset(row, {640, kRowHeight}, UIKit::hex(0x0B1026, 0.6f), 24);
    ui::rectOf(strip.gameObject()).stretch();

    hud.stage = &display(row, kStage);
    hud.score = &display(row, kScore);
    hud.target = &display(row, kTarget);
    hud.time = &display(row, kTime);

    const float buttonY = kTop - kRowHeight - 16;
    hud.pause = &UIKit::iconButton(canvas, "pause", kSideButton, UIKit::frame());
    hud.pause->gameObject().setName("PauseButton");
    ui::rectOf(hud.pause->gameObject())
        .place({0, 1}, {kSideButton, kSideButton}, {kSideMargin, buttonY});
    hud.quit = &UIKit::iconButton(canvas, "home", kSideButton, UIKit::frame());
    hud.quit->gameObject().setName("QuitButton");
    ui::rectOf(hud.quit->gameObject())
        .place({1, 1}, {kSideButton, kSideButton}, {-kSideMargin, buttonY});
    return hud;
}

}  // namespace quarzo
