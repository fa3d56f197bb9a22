/*
 * Attaches each group to its object's RectTransform, and decides whether an object accepts
 * interaction by walking from it up to the root: one blocking group on the way is enough.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::awake() {
    rectOf(gameObject()).attachPart(*this);
}

void CanvasGroup::onDestroy() {
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->detachPart(*this);
}

bool groupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // A UI object knows its group; any other object is searched.
        const auto& components = o->components();
        // Only the first component is tested; an object with its RectTransform elsewhere takes the
        // getComponent search.
        auto* rect =
            components.empty() ? nullptr : dynamic_cast<RectTransform*>(components.front().get());
        CanvasGroup* group = rect ? rect->canvasGroup() : o->getComponent<CanvasGroup>();
        // Disabled or destroyed groups do not block.
        if (group && group->enabled() && !group->isDestroyed() && !group->interactable)
            return false;
    }
    return true;
}

}  // namespace engine::ui
