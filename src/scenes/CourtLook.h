#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// Visual dressing of the court and the balls (meshes, materials, lights). The court builder
// calls these once its objects exist; the objects carry the names the game uses ("floor",
// "wall_front", "board", "ring", "net", ...), so the dressing finds them by name.
void dressCourt(engine::GameObject& courtRoot);
void dressBall(engine::GameObject& ball);
// The court's light (direction, colour, ambient, shadows) under `parent`: other scenes that show
// a ball light it the way the court does.
engine::GameObject& addCourtLight(engine::GameObject& parent);

}  // namespace quarzo
