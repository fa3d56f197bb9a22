#pragma once
#include <vector>

#include "engine/core/Prefab.h"
#include "sim/CourtColliders.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The court as a player meets it: the simulation's court (buildCourtColliders) dressed with
// its look (dressCourt). Returns the root "Court".
engine::GameObject& buildCourt();
// A basketball as a player meets it: the simulation's ball (courtBallBody) with its audio
// source and sounds (ZavBallAudio), the skin in use (BallSkin) and its look (dressBall).
engine::Prefab courtBallTemplate();
// Six dressed balls at the rack positions (a scene without the session's own rack).
std::vector<engine::GameObject*> placeRack();

}  // namespace quarzo
