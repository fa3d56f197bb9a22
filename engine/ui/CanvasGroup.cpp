#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

bool groupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* group = o->getComponent<CanvasGroup>(); group && group->enabled())
            if (!group->interactable)
                return false;
    return true;
}

}  // namespace engine::ui
