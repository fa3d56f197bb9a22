#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

template <typename Handler>
GameObject* EventSystem::handlerTarget(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (o->isDestroyed())
            continue;
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled())
                return o;
    }
    return nullptr;
}

template <typename Handler, typename Call>
bool EventSystem::execute(GameObject* object, const char* what, Call&& call) {
    if (!object || object->isDestroyed())
        return false;
    bool any = false;
    // Index loop: a handler may add components; those wait for the next event.
    const size_t count = object->components().size();
    for (size_t i = 0; i < count && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* handler = dynamic_cast<Handler*>(c);
        if (!handler || !c->isActiveAndEnabled())
            continue;
        any = true;
        Engine::invoke(*c, what, [&] { call(*handler); });
    }
    return any;
}

}  // namespace engine::ui
