#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace quarzo {
namespace {

// The start menu's scene; its content arrives with the menu.
const engine::SceneRegistrar kStart("StartScene", [](engine::Engine&) {
    engine::GameObject::create("StartMenu");
});

}  // namespace
}  // namespace quarzo
