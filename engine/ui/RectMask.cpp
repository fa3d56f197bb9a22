/*
 * Records the mask in its object's RectTransform at awake and takes it out again on destruction.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask::awake() {
    rectOf(gameObject()).attachPart(*this);
}

void RectMask::onDestroy() {
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->detachPart(*this);
}

}  // namespace engine::ui
