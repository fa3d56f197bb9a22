#include "scenes/PersistentSingletons.h"

#include "ads/AdController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "online/DataSingletons.h"
#include "online/EventController.h"
#include "social/GameSDKManager.h"
#include "ui/AdPanels.h"
#include "ui/UIController.h"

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
    holder.addComponent<UIController>();
    addDataSingletons(holder);
    holder.addComponent<AdController>();
    // The simulated ad network draws its ads with the game's UI kit, on a canvas of its own.
    AdPanels::ensure(holder.engine());
    holder.addComponent<GameSDKManager>();
    return holder;
}

}  // namespace quarzo
