/*
 * Joins the simulation's court and balls, which carry the physics, with the parts a player sees
 * and hears.
 */
#include "scenes/Court.h"

#include "audio/ZavBallAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/BallSkin.h"
#include "scenes/CourtLook.h"

namespace quarzo {

engine::GameObject& buildCourt() {
    engine::GameObject& root = buildCourtColliders();
    dressCourt(root);
    return root;
}

engine::Prefab courtBallTemplate() {
    // The lambda owns its copy of the body prefab, so the template stays usable after this
    // function returns; each call builds a separate ball.
    return [body = courtBallBody()](engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& ball = body(parent);
        ball.addComponent<engine::AudioSource>();
        ball.addComponent<ZavBallAudio>();
        ball.addComponent<BallSkin>();
        dressBall(ball);
        return ball;
    };
}

std::vector<engine::GameObject*> placeRack() {
    return placeRack(courtBallTemplate());
}

}  // namespace quarzo
