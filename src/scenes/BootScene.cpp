/*
 * Registers the scene "Boot", whose builder first makes sure the persistent singletons exist, then
 * creates the start controller with a pointer to their holder, and last draws the splash.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"
#include "ui/UIKit.h"
#include "ui/ZavStartController.h"

namespace quarzo {
namespace {

namespace ui = engine::ui;

// The first scene: the persistent singletons come to life behind a splash of the title, and
// the start menu follows after 0.5 s.

}  // namespace
void registerBootScene(engine::SceneRegistry& scenes) {
    scenes.add("Boot", [](engine::Engine&) {
        // Must come first: the controller below keeps the address of this holder.
        engine::GameObject& holder = ensurePersistentSingletons();
        engine::GameObject& boot = engine::GameObject::create("Boot");
        boot.addComponent<ZavStartController>().gameController = &holder;

        ui::Canvas& canvas = ui::createCanvas("BootCanvas");
        // Created before the logo and the hint, so that they are drawn over it.
        engine::GameObject& backdrop = ui::createUIObject("Backdrop", &canvas.gameObject());
        ui::sizeToScreen(ui::rectOf(backdrop));
        backdrop.addComponent<ui::Image>().setColor(UIKit::navy());
        ui::Image& logo = UIKit::icon(canvas.gameObject(), "Sprites/ui/logo", {640, 240});
        // The logo sits 80 units above the centre and the hint 120 below it, so the pair stays
        // centred on screens of different heights.
        ui::rectOf(logo.gameObject()).place({0.5f, 0.5f}, {640, 240}, {0, 80});
        ui::Text& hint =
            UIKit::label(canvas.gameObject(), "Loading...", UIKit::kHintSize, UIKit::hint());
        ui::rectOf(hint.gameObject()).place({0.5f, 0.5f}, {400, 40}, {0, -120});
    });
}

}  // namespace quarzo
