#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The moving hoop's warning light: a red lamp with a glow beside each edge of the backboard,
// pulsing at 2 Hz while it is shown. Built hidden under `basket` (the session core's flashLight).
engine::GameObject& buildWarningLight(engine::GameObject& basket);

}  // namespace quarzo
