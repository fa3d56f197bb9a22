/*
 * Raises onClick only while the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        onClick.invoke();
}

}  // namespace engine::ui
