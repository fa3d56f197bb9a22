#include "scenes/PersistentSingletons.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "online/EventController.h"

namespace quarzo {

namespace {
constexpr const char* kHolderName = "GameManager";
}

engine::GameObject& ensurePersistentSingletons() {
    if (engine::GameObject* existing = engine::GameObject::find(kHolderName))
        return *existing;
    engine::GameObject& holder = engine::GameObject::create(kHolderName);
    engine::GameObject::dontDestroyOnLoad(holder);
    // One line per singleton, in start-up order.
    holder.addComponent<EventController>();
    return holder;
}

}  // namespace quarzo
