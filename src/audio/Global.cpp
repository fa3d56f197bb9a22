/*
 * Builds the persistent "Global" object on first use and keeps a static pointer to its Global
 * component, set in awake() and cleared in onDestroy().
 */
#include "audio/Global.h"

#include "audio/ZavBmgController.h"
#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quarzo {

Global* Global::instance = nullptr;

Global& Global::ensure() {
    if (instance)
        return *instance;
    engine::GameObject& object = engine::GameObject::create("Global");
    engine::GameObject::dontDestroyOnLoad(object);
    // awake() sets instance, so the return below relies on it having run by then.
    object.addComponent<Global>();
    object.addComponent<ZavBmgController>();
    object.addComponent<ZavSoundController>();
    object.addComponent<ZavGameConfig>();
    return *instance;
}

void Global::awake() {
    if (!instance)
        instance = this;
}

void Global::start() {
    engine::log("Start");
}

void Global::onDestroy() {
    // Destroying a second Global leaves the registered one in place.
    if (instance == this)
        instance = nullptr;
}

}  // namespace quarzo
