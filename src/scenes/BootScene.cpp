#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "scenes/PersistentSingletons.h"
#include "ui/ZavStartController.h"

namespace quarzo {
namespace {

const engine::SceneRegistrar kBoot("Boot", [](engine::Engine&) {
    engine::GameObject& holder = ensurePersistentSingletons();
    engine::GameObject& boot = engine::GameObject::create("Boot");
    boot.addComponent<ZavStartController>().gameController = &holder;
});

}  // namespace
}  // namespace quarzo
