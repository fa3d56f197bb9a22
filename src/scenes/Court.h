#pragma once
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class ZavPlayerController;

// The court that every game scene plays on, built as objects under a root "Court": the camera
// ("Main Camera", tagged "MainCamera"), the sloped floor (tag "floor"), the walls "wall_front"
// (glass), "wall_left", "wall_right", "wall_top" (the far wall), the hoop assembly "basket"
// (its children "ring", "board", "pole", "trigger1", "trigger2", the net cloth "net" and its
// sound colliders tagged "net"), the trigger "PlayZone" over the landing area and trigger
// volumes tagged "deadZone" around the court. Calls dressCourt on the root. Needs the
// engine's physics world.
engine::GameObject& buildCourt();

// Builds the hoop assembly under `parent`; buildCourt calls it.
engine::GameObject& buildBasket(engine::GameObject& parent);

// A basketball: tag "Basketball", layer 8, a rigid body and sphere collider with the court's
// ball numbers, an audio source and ZavBall; dressed with dressBall.
engine::Prefab courtBallTemplate();

// Six balls from the template at the rack positions, each with a random rotation (a scene
// without the session core's own rack).
std::vector<engine::GameObject*> placeRack();

// The swipe input on `holder` with the court's depth plane and forward throw.
ZavPlayerController& addSwipeInput(engine::GameObject& holder);

}  // namespace quarzo
