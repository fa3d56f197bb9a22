#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "game/GameController.h"
#include "scenes/Court.h"
#include "scenes/SceneList.h"

namespace quarzo {
namespace {

// Free throwing on the court, until the game modes arrive: the session core in play from the
// first frame, the swipe input and the six-ball rack (balls roll back by themselves), each
// ball one of the net's colliders.

}  // namespace
void registerCourtScene(engine::SceneRegistry& scenes) {
    scenes.add("court", [](engine::Engine&) {
        buildCourt();
        engine::GameObject& game = engine::GameObject::create("GameController");
        game.addComponent<GameController>().gameStatus = Status_Normal;
        addSwipeInput(game);
        std::vector<engine::ClothSphereColliderPair> netColliders;
        for (engine::GameObject* ball : placeRack())
            netColliders.emplace_back(ball->getComponent<engine::SphereCollider>());
        if (engine::GameObject* net = engine::GameObject::find("net"))
            net->getComponent<engine::Cloth>()->setSphereColliders(std::move(netColliders));
    });
}

}  // namespace quarzo
