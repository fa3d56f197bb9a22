#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace quarzo {

class ZavStageOverLayer;
class ZavStagePassLayer;

// The stage game's own panels, built hidden under the game's canvas: the stage passed (score,
// the stage's reward, the next target, the button to the next stage) and the run's result.
// The stage rewards are points of the run, shown with a star: they are never coins.
struct StageOverlays {
    engine::GameObject* pass = nullptr;
    engine::GameObject* result = nullptr;
    ZavStagePassLayer* passLayer = nullptr;
    ZavStageOverLayer* overLayer = nullptr;

    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* doubleButton = nullptr;
    engine::ui::Button* replayButton = nullptr;
    engine::ui::Button* homeButton = nullptr;

    static StageOverlays build(engine::GameObject& canvas);
};

}  // namespace quarzo
