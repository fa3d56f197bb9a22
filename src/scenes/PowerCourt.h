#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

struct PlayerFigure;

// The power court's screen over the court: the counters and the home button at the top, the
// shoot button and the power meter at the bottom right (the right thumb's place).
void buildPowerCourtHud(const PlayerFigure& figure);

// The start menu's way in: a "PRACTICE" button that loads "PowerCourt".
void addPracticeEntry(engine::GameObject& menuCanvas);

}  // namespace quarzo
