#pragma once

namespace engine {
class GameObject;
}

namespace engine::ui {
class Button;
}

namespace quarzo {

struct PlayerFigure;

// The power court's screen over the court: the counters and the home button at the top, the
// shoot button and the power meter at the bottom right (the right thumb's place).
void buildPowerCourtHud(const PlayerFigure& figure);

// The start menu's way in: its "PRACTICE" button loads "PowerCourt".
void openPowerCourtOnClick(engine::ui::Button& practice);

}  // namespace quarzo
