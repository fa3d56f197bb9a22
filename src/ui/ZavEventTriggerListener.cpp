/*
 * Finds or adds an object's listener, so repeated Get calls share one component and its callback
 * fields.
 */
#include "ui/ZavEventTriggerListener.h"

#include "engine/core/GameObject.h"

namespace quarzo {

ZavEventTriggerListener& ZavEventTriggerListener::Get(engine::GameObject& object) {
    if (auto* listener = object.getComponent<ZavEventTriggerListener>())
        return *listener;
    return object.addComponent<ZavEventTriggerListener>();
}

}  // namespace quarzo
