/*
 * Assembles the stage game and registers the builder under its scene name. The court comes first
 * because the basket and the net are then looked up by name; the controller, the swipe input, the
 * HUD and the panels follow. The HUD and panel builders return widgets without listeners, and the
 * last part of the builder routes each click to the stage controller, the pause handling, the UI
 * manager or a panel's component.
 */
#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameControllerStage.h"
#include "game/GameUIController.h"
#include "game/ZavPauseLayer.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavStageOverLayer.h"
#include "scenes/Court.h"
#include "scenes/GameOverlays.h"
#include "scenes/SceneList.h"
#include "scenes/StageHud.h"
#include "scenes/StageOverlays.h"
#include "scenes/WarningLight.h"
#include "ui/ZavUIManager.h"

namespace quarzo {
namespace {

using engine::GameObject;

// The in-game canvas draws under the dialogs and the ad panels, as in the other modes.
constexpr int kGameCanvasOrder = 10;

OverlayWords stageWords() {
    // The offer and the button both take the number from the session's constant, so changing it
    // there changes the words too.
    const std::string seconds = std::to_string(StageSession::REVIVE_TIME);
    // The count-down's line is the controller's, for each stage; no single-game result.
    return {"", "TARGET MISSED!", "Watch a video to play " + seconds + " more seconds",
            "+" + seconds + " SECONDS", ""};
}

// "GameStage": the court with the stage controller as its session, the swipe, the stage HUD,
// the count-down, pause and revive panels of every mode and the stage's own two panels.
void buildStageScene(engine::Engine&) {
    buildCourt();
    GameObject* basket = GameObject::find("basket");
    GameObject* netObject = GameObject::find("net");

    GameObject& holder = GameObject::create("GameController");
    auto& stage = holder.addComponent<GameControllerStage>();
    stage.ballTemplate = courtBallTemplate();
    stage.basket = basket;
    // The net and the light are optional: if a lookup finds nothing, the field keeps its default
    // and the scene is still built.
    if (netObject)
        stage.net = netObject->getComponent<engine::Cloth>();
    if (basket)
        stage.flashLight = &buildWarningLight(*basket);
    addSwipeInput(holder);

    engine::ui::Canvas& canvas = engine::ui::createCanvas("GameCanvas", kGameCanvasOrder);
    GameObject& ui = canvas.gameObject();
    const StageHud hud = StageHud::build(ui);
    stage.stageText = hud.stage;
    stage.scoreText = hud.score;
    stage.targetText = hud.target;
    stage.timeText = hud.time;

    // Built after the HUD on the same canvas, so these panels come later among its children than
    // the counters and buttons.
    const GameOverlays overlays = GameOverlays::build(ui, stageWords());
    const StageOverlays panels = StageOverlays::build(ui);
    stage.countDownLayer = overlays.countDown;
    stage.countDownText = overlays.countDownText;
    stage.reviveLayer = overlays.revive;
    stage.passLayer = panels.pass;
    stage.overLayer = panels.result;
    auto& gameUi = ui.addComponent<GameUIController>();
    gameUi.pauseLayer = overlays.pause;
    auto& uiManager = ui.addComponent<ZavUIManager>();

    hud.pause->onClick.addListener([&gameUi] { gameUi.PauseBtnCallback(); });
    // Quitting from the HUD has its own call, TouchQuitEarly; the home buttons of the pause and
    // result panels use TouchQuit.
    hud.quit->onClick.addListener([&stage] { stage.TouchQuitEarly(); });
    // Copied into a local pointer so that the listeners can capture it by value: overlays itself
    // is gone once this function returns, while the component lives on in the scene.
    ZavPauseLayer* pause = overlays.pauseLayer;
    overlays.continueButton->onClick.addListener([pause] {
        sounds::button();
        pause->ContinueGame();
    });
    overlays.pauseReplayButton->onClick.addListener([&uiManager] { uiManager.ReplayBtnCallfun(); });
    // One click goes to two objects, first the pause panel and then the controller. The revive
    // button below keeps the same order.
    overlays.pauseHomeButton->onClick.addListener([pause, &stage] {
        pause->TouchQuit();
        stage.TouchQuit();
    });
    ZavReviveLayer* revive = overlays.reviveLayer;
    overlays.reviveButton->onClick.addListener([revive, &stage] {
        revive->PressRevive();
        stage.PressReviveButton();
    });
    overlays.giveUpButton->onClick.addListener([&stage] { stage.PressGiveupButton(); });
    // Like the continue button, this listener calls sounds::button itself; the others only pass
    // the click on.
    panels.nextButton->onClick.addListener([&stage] {
        sounds::button();
        stage.LevelUp();
    });
    ZavStageOverLayer* over = panels.overLayer;
    // Doubling the reward belongs to the result layer, not to the stage controller.
    panels.doubleButton->onClick.addListener([over] { over->DoubleUpBtnCallback(); });
    panels.replayButton->onClick.addListener([&uiManager] { uiManager.ReplayBtnCallfun(); });
    panels.homeButton->onClick.addListener([&stage] { stage.TouchQuit(); });
}

}  // namespace
void registerStageScene(engine::SceneRegistry& scenes) {
    scenes.add("GameStage", buildStageScene);
}

}  // namespace quarzo
