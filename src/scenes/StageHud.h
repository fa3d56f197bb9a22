#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The stage game's heads-up display under the ad banner: one row of LED displays, the stage
// number, the run's score, the stage's target and its time left; the pause and quit buttons
// below it in the corners, as in the other modes; and the layer of the "+3" / "+2" cue.
struct StageHud {
    engine::ui::Text* stage = nullptr;
    engine::ui::Text* score = nullptr;
    engine::ui::Text* target = nullptr;
    engine::ui::Text* time = nullptr;
    engine::ui::Button* pause = nullptr;
    engine::ui::Button* quit = nullptr;

    static StageHud build(engine::GameObject& canvas);
};

}  // namespace quarzo
