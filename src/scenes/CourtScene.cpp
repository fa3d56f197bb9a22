#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "scenes/Court.h"

namespace quarzo {
namespace {

// Free throwing on the court, until the game modes arrive: the session core in play from the
// first frame, the swipe input and the six-ball rack (balls roll back by themselves).
const engine::SceneRegistrar kCourt("court", [](engine::Engine&) {
    buildCourt();
    engine::GameObject& game = engine::GameObject::create("GameController");
    game.addComponent<GameController>().gameStatus = Status_Normal;
    addSwipeInput(game);
    placeRack();
});

}  // namespace
}  // namespace quarzo
