#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// The in-game heads-up display under the ad banner: the pause button, the score on the LED
// display with the best score and the time or balls left beside it, and the quit button; plus
// the full-screen layer of the "+3" / "+2" cue. The texts hold the counters' values.
struct GameHud {
    engine::ui::Text* score = nullptr;
    engine::ui::Text* best = nullptr;
    engine::ui::Text* counter = nullptr;  // time left or balls left
    engine::ui::Button* pause = nullptr;
    engine::ui::Button* quit = nullptr;

    static GameHud build(engine::GameObject& canvas, bool timeMode);
};

}  // namespace quarzo
