#include "scenes/GameHud.h"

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

// The HUD sits under the 100-unit banner strip and above the hoop: the counters in one row,
// the pause and quit buttons below it in the corners, clear of the backboard.
constexpr float kTop = -108;
constexpr float kRowHeight = 136;
// The ball-in cue keeps this far under the HUD's strip.
constexpr float kCueGap = 16;
// The corner buttons: a full touch target, clear of the screen edge.
constexpr float kSideButton = UIKit::kTouchHeight;
constexpr float kSideMargin = UIKit::kScreenMargin;
constexpr float kSideCounterX = 194;
constexpr glm::vec2 kSideDisplay{160, 72};
constexpr glm::vec2 kScoreDisplay{196, 96};

// A caption over a LED display, at `x` from the row's centre.
ui::Text& counterDisplay(GameObject& row, const char* caption, float x, glm::vec2 size,
                         glm::vec4 captionColor) {
    ui::Text& label = UIKit::label(row, caption, 22, captionColor, true);
    label.shadowOffset = {0, 0};
    ui::rectOf(label.gameObject()).place({0.5f, 1}, {160, 28}, {x, -6});
    ui::Text& value = ledDisplay(row, size, 72, 3);
    ui::rectOf(*value.gameObject().parent()).place({0.5f, 1}, size, {x, -34});
    return value;
}

}  // namespace

GameHud GameHud::build(GameObject& canvas, bool timeMode) {
    GameHud hud;

    GameObject& cues = ui::createUIObject("BallInCues", &canvas);
    ui::sizeToScreen(ui::rectOf(cues));
    cues.addComponent<BallInCue>().topClearance = -kTop + kRowHeight + kCueGap;

    GameObject& row = ui::createUIObject("Hud", &canvas);
    ui::rectOf(row).place({0.5f, 1}, {640, kRowHeight}, {0, kTop});
    // A dark strip behind the counters keeps them readable over the court.
    ui::Image& strip = UIKit::inset(row, {640, kRowHeight}, UIKit::hex(0x0B1026, 0.6f), 24);
    ui::rectOf(strip.gameObject()).stretch();

    hud.best = &counterDisplay(row, "BEST", -kSideCounterX, kSideDisplay, UIKit::hint());
    hud.score = &counterDisplay(row, "SCORE", 0, kScoreDisplay, UIKit::gold());
    hud.counter = &counterDisplay(row, timeMode ? "TIME" : "BALLS", kSideCounterX, kSideDisplay,
                                  UIKit::hint());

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
