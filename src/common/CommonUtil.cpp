/*
 * Helpers that work on an object's direct children; a null object counts as having none.
 */
#include "common/CommonUtil.h"

#include "engine/core/GameObject.h"

namespace quarzo {

void CommonUtil::removeAllChildren(engine::GameObject* obj) {
    if (!obj)
        return;
    // destroy() takes effect at the end of the frame, so the children stay in place during this
    // loop.
    for (engine::GameObject* child : obj->children())
        engine::GameObject::destroy(child);
}

engine::GameObject* CommonUtil::getChildByName(engine::GameObject* obj, std::string_view name) {
    if (!obj)
        return nullptr;
    for (engine::GameObject* child : obj->children())
        if (child->name() == name)
            return child;
    return nullptr;
}

}  // namespace quarzo
