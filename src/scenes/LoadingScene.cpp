/*
 * Builds the loading screen: the logo, the chosen mode's icon and name, a ball beside the word
 * LOADING, a percent label, a progress bar and a hint. The play mode is read once, while the scene
 * is built. Afterwards the ZavLoadingController on the canvas root supplies the progress, and
 * LoadingIndicator polls it on every update and passes it to the bar and the label.
 */
#include <algorithm>
#include <cmath>

#include "common/SingleMode.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "game/SwipeLesson.h"
#include "scenes/SceneList.h"
#include "ui/UIKit.h"
#include "ui/ZavGame.h"
#include "ui/ZavLoadingController.h"

namespace quarzo {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

// Follows the loading controller: the bar fills and the ball icon spins while it waits.
class LoadingIndicator : public engine::Component {
  public:
    // These are weak handles, tested at every update, so a part that has gone is skipped while the
    // others keep moving.
    engine::Weak<ZavLoadingController> controller;
    engine::Weak<ui::Image> bar;
    engine::Weak<GameObject> spinner;
    engine::Weak<ui::Text> percent;

    void update() override {
        // Without a controller the screen shows 0%.
        const float p = controller ? controller->progress() : 0.0f;
        if (auto* b = bar.get())
            b->setFillAmount(std::clamp(p, 0.0f, 1.0f));
        // Rounded before the cast, which alone would cut the fraction off: 0.426 gives 43%, not
        // 42%.
        if (auto* t = percent.get())
            t->setText(std::to_string(static_cast<int>(std::round(p * 100))) + "%");
        if (GameObject* s = spinner.get()) {
            // One full turn a second, or 6 degrees in a frame of 1/60 s. Unscaled time keeps the
            // ball turning even when the game's time scale is zero.
            angle_ -= engine::time().unscaledDeltaTime * 360.0f;
            s->transform().setLocalEulerAngles({0, 0, angle_});
        }
    }

  private:
    // The running angle in degrees, kept here rather than read back from the transform.
    float angle_ = 0;
};

void buildLoadingScene(engine::Engine&) {
    ui::Canvas& canvas = ui::createCanvas("LoadingCanvas");
    GameObject& root = canvas.gameObject();
    UIKit::backdrop(root);

    auto& controller = root.addComponent<ZavLoadingController>();
    // Every mode but TIME gets the arcade code, the stage game too; there the code goes unused, as
    // the stage flag picks the icon and the name.
    const int level =
        levelCode(ZavGame::playMode == ZavPlayMode::TIME ? SingleMode::TIME : SingleMode::ARCADE);
    // The stage game has no level code: its own icon and name.
    const bool stage = ZavGame::playMode == ZavPlayMode::STAGE;

    ui::Image& logo = UIKit::icon(root, "Sprites/ui/logo", {520, 195});
    ui::rectOf(logo.gameObject()).place({0.5f, 0.5f}, {520, 195}, {0, 330});
    ui::Image& mode = UIKit::icon(
        root, stage ? std::string("Sprites/ui/stage") : "Sprites/ui/" + std::to_string(level),
        {140, 140});
    ui::rectOf(mode.gameObject()).place({0.5f, 0.5f}, {140, 140}, {0, 110});
    ui::Text& name = UIKit::label(root, stage ? "STAGES" : ZavGameConfig::singleLevelName(level),
                                  UIKit::kTitleSize, UIKit::title(), true);
    ui::rectOf(name.gameObject()).place({0.5f, 0.5f}, {600, 72}, {0, -10});

    ui::Image& ball = UIKit::icon(root, "Sprites/icons/ball", {72, 72}, UIKit::orange());
    ui::rectOf(ball.gameObject()).place({0.5f, 0.5f}, {72, 72}, {-230, -140});
    ui::Text& loading = UIKit::label(root, "LOADING", UIKit::kBodySize, UIKit::body(), true,
                                     ui::Alignment::MiddleLeft);
    ui::rectOf(loading.gameObject()).place({0.5f, 0.5f}, {300, 48}, {-30, -140});
    ui::Text& percent =
        UIKit::label(root, "0%", UIKit::kBodySize, UIKit::gold(), true, ui::Alignment::MiddleRight);
    ui::rectOf(percent.gameObject()).place({0.5f, 0.5f}, {160, 48}, {180, -140});

    ui::Image& track = UIKit::inset(root, {500, 32}, UIKit::hex(0x2A3366), 16);
    ui::rectOf(track.gameObject()).place({0.5f, 0.5f}, {500, 32}, {0, -210});
    GameObject& barObject = ui::createUIObject("Bar", &track.gameObject());
    // The margins leave a bar of 488 by 22 inside the 500 by 32 track.
    ui::rectOf(barObject).stretch({6, 5, 6, 5});
    auto& bar = barObject.addComponent<ui::Image>();
    // The fill amount shows only on an image of the Filled type. It starts at 0 so that no full
    // bar flashes up before the first update.
    bar.type = ui::Image::Type::Filled;
    bar.setColor(UIKit::orange());
    bar.setFillAmount(0);

    // Until the first clean shot the hint teaches the swipe, as the game's ghost finger does.
    const bool learned = SwipeLesson::learned();
    ui::Text& tip = UIKit::label(
        root, learned ? "A clean swish scores 3, off the ring scores 2" : SwipeLesson::kAdvice,
        UIKit::kHintSize, learned ? UIKit::hint() : UIKit::body());
    tip.gameObject().setName("LoadingHint");
    // Anchored to the bottom edge, unlike the parts above, which are placed from the centre. The
    // swipe advice gets a box of 72 instead of 40.
    ui::rectOf(tip.gameObject()).place({0.5f, 0}, {640, learned ? 40.0f : 72.0f}, {0, 120});

    // Added last, since it points at parts made above.
    auto& indicator = root.addComponent<LoadingIndicator>();
    indicator.controller = &controller;
    indicator.bar = &bar;
    indicator.spinner = &ball.gameObject();
    indicator.percent = &percent;
}

}  // namespace
void registerLoadingScene(engine::SceneRegistry& scenes) {
    scenes.add("LoadingScene", buildLoadingScene);
}

}  // namespace quarzo
