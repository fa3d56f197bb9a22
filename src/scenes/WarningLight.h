#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The moving hoop's warning light: a red lamp on top of the backboard with a glow, pulsing at
// 2 Hz while it is shown. Built hidden under `basket` (the session core's flashLight).
engine::GameObject& buildWarningLight(engine::GameObject& basket);

}  // namespace quarzo
