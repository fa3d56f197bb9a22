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

}  // namespace quarzo
