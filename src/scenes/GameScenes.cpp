/*
 * Builds the time-limit and the endless game scene with one routine. A holder object carries the
 * shared GameController plus one mode add-on, and a canvas carries the HUD, the ghost finger and
 * the overlay panels. The controller and the mode are handed the objects and texts they drive,
 * then the buttons are bound. The order matters: the court comes before the name lookups, and the
 * panels come before the bindings that use them.
 */
#include "audio/UISounds.h"
#include "common/SingleMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/GameControllerEndless.h"
#include "game/GameControllerTime.h"
#include "game/GameUIController.h"
#include "game/GhostFinger.h"
#include "game/ZavPauseLayer.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavSingleOverLayer.h"
#include "scenes/Court.h"
#include "scenes/GameHud.h"
#include "scenes/GameOverlays.h"
#include "scenes/SceneList.h"
#include "scenes/WarningLight.h"
#include "sim/CourtTuning.h"
#include "ui/ZavUIManager.h"

namespace quarzo {
namespace {

using engine::GameObject;

// The in-game canvas draws under the dialogs and the ad panels.
constexpr int kGameCanvasOrder = 10;

// What a game scene's buttons call: the mode add-on's operations, whichever mode it is.
struct ModeActions {
    std::function<void()> quitEarly, revive, giveUp;
};

// The two mode classes need only these three method names in common, so the button bindings below
// don't depend on the mode. The lambdas hold a reference to the component, so it must live as long
// as the buttons that call them.
template <typename Mode>
ModeActions actionsOf(Mode& mode) {
    return {[&mode] { mode.TouchQuitEarly(); }, [&mode] { mode.PressReviveButton(); },
            [&mode] { mode.PressGiveupButton(); }};
}

void buildGameScene(bool timeMode) {
    buildCourt();
    // Both lookups go by name and can come back null; the warning light and the net's cloth are
    // then left unset.
    GameObject* basket = GameObject::find("basket");
    GameObject* netObject = GameObject::find("net");

    GameObject& holder = GameObject::create("GameController");
    auto& game = holder.addComponent<GameController>();
    game.levelCode = levelCode(timeMode ? SingleMode::TIME : SingleMode::ARCADE);
    game.ballTemplate = courtBallTemplate();
    game.basket = basket;
    game.basketSpeed = court::kBasketSpeed;
    if (netObject)
        game.net = netObject->getComponent<engine::Cloth>();
    if (basket)
        game.flashLight = &buildWarningLight(*basket);
    addSwipeInput(holder);

    engine::ui::Canvas& canvas = engine::ui::createCanvas("GameCanvas", kGameCanvasOrder);
    GameObject& ui = canvas.gameObject();
    game.uiCanvas = &ui;
    const GameHud hud = GameHud::build(ui, timeMode);
    game.scoreText = hud.score;
    game.bestText = hud.best;

    // Filled by exactly one branch below. The listeners take copies of its functions, since this
    // local is gone by the first click.
    ModeActions mode;
    if (timeMode) {
        auto& time = holder.addComponent<GameControllerTime>();
        // The HUD has one counter text: here it shows the time, in the endless game the ball
        // count.
        time.timeText = hud.counter;
        mode = actionsOf(time);
    } else {
        auto& endless = holder.addComponent<GameControllerEndless>();
        endless.ballCountText = hud.counter;
        mode = actionsOf(endless);
    }

    GhostFinger::addTo(ui);
    const GameOverlays overlays = GameOverlays::build(ui, timeMode);
    GhostFinger::advise(overlays.countDownText);
    // The controllers get the panels' objects, while the buttons below call the layer components
    // on them.
    game.countDownLayer = overlays.countDown;
    game.reviveLayer = overlays.revive;
    game.overLayer = overlays.result;
    auto& gameUi = ui.addComponent<GameUIController>();
    gameUi.pauseLayer = overlays.pause;
    auto& uiManager = ui.addComponent<ZavUIManager>();

    hud.pause->onClick.addListener([&gameUi] { gameUi.PauseBtnCallback(); });
    hud.quit->onClick.addListener(mode.quitEarly);
    ZavPauseLayer* pause = overlays.pauseLayer;
    overlays.continueButton->onClick.addListener([pause] {
        sounds::button();
        pause->ContinueGame();
    });
    overlays.pauseReplayButton->onClick.addListener([&uiManager] { uiManager.ReplayBtnCallfun(); });
    // The pause layer handles the quit before the game does.
    overlays.pauseHomeButton->onClick.addListener([pause, &game] {
        pause->TouchQuit();
        game.TouchQuit();
    });
    ZavReviveLayer* revive = overlays.reviveLayer;
    // The function is copied into the lambda; a reference to the local would dangle once the build
    // returns. The panel reacts first, then the mode.
    overlays.reviveButton->onClick.addListener([revive, action = mode.revive] {
        revive->PressRevive();
        action();
    });
    overlays.giveUpButton->onClick.addListener(mode.giveUp);
    ZavSingleOverLayer* over = overlays.overLayer;
    overlays.doubleButton->onClick.addListener([over] { over->DoubleUpBtnCallback(); });
    overlays.replayButton->onClick.addListener([&uiManager] { uiManager.ReplayBtnCallfun(); });
    overlays.homeButton->onClick.addListener([&game] { game.TouchQuit(); });
}

}  // namespace
// Nothing is built here: each lambda fixes the mode flag and runs when its scene is built.
void registerGameModeScenes(engine::SceneRegistry& scenes) {
    scenes.add("GameTime", [](engine::Engine&) { buildGameScene(true); });
    scenes.add("GameEndless", [](engine::Engine&) { buildGameScene(false); });
}

}  // namespace quarzo
