#pragma once
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

class ZavCountDownLayer;
class ZavPauseLayer;
class ZavReviveLayer;
class ZavSingleOverLayer;

// What the panels say in a mode.
struct OverlayWords {
    std::string countDown;    // the count-down's line
    std::string reviveTitle;  // the revive offer's title, its offer and its button
    std::string reviveOffer;
    std::string reviveButton;
    std::string resultTitle;  // empty: no result panel (a mode with a result of its own)

    // The time-limit or the endless game's words.
    static OverlayWords of(bool timeMode);
};

// The panels over a running game, built hidden under the game's canvas: the count-down, the
// pause panel, the revive offer and the result. The caller binds the buttons.
struct GameOverlays {
    engine::GameObject* countDown = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* revive = nullptr;
    engine::GameObject* result = nullptr;
    ZavCountDownLayer* countDownLayer = nullptr;
    ZavPauseLayer* pauseLayer = nullptr;
    ZavReviveLayer* reviveLayer = nullptr;
    ZavSingleOverLayer* overLayer = nullptr;
    engine::ui::Text* countDownText = nullptr;

    engine::ui::Button* continueButton = nullptr;
    engine::ui::Button* pauseReplayButton = nullptr;
    engine::ui::Button* pauseHomeButton = nullptr;
    engine::ui::Button* reviveButton = nullptr;
    engine::ui::Button* giveUpButton = nullptr;
    engine::ui::Button* doubleButton = nullptr;
    engine::ui::Button* replayButton = nullptr;
    engine::ui::Button* homeButton = nullptr;

    static GameOverlays build(engine::GameObject& canvas, bool timeMode);
    static GameOverlays build(engine::GameObject& canvas, const OverlayWords& words);
};

}  // namespace quarzo
