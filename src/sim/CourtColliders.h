#pragma once
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class ZavPlayerController;

// The court that every game plays on, as the physics sees it, built as objects under a root
// "Court": the camera ("Main Camera", tagged "MainCamera": the swipe reads pointers through
// it), the sloped floor (tag "floor"), the walls "wall_front" (glass), "wall_left",
// "wall_right", "wall_top" (the far wall), the hoop assembly "basket" (its children "ring",
// "board", "pole", "trigger1", "trigger2", the net cloth "net" and its sound colliders tagged
// "net"), the trigger "PlayZone" over the landing area, trigger volumes tagged "deadZone"
// around the court and the keeper of lost balls. Nothing here is drawn: the game's court
// builder dresses these objects by name. Needs the engine's physics world.
engine::GameObject& buildCourtColliders();
// Builds the hoop assembly under `parent`; buildCourtColliders calls it.
engine::GameObject& buildBasket(engine::GameObject& parent);
// A basketball as the rules need it: tag "Basketball", layer 8, a rigid body and sphere
// collider with the court's ball numbers, and ZavBall.
engine::Prefab courtBallBody();
// Six balls from `ball` at the rack positions, each with a random rotation (a scene without
// the session's own rack).
std::vector<engine::GameObject*> placeRack(const engine::Prefab& ball);
// The swipe input on `holder` with the court's depth plane and forward throw.
ZavPlayerController& addSwipeInput(engine::GameObject& holder);

}  // namespace quarzo
