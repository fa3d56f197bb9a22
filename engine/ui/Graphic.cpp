/*
 * Enlists a graphic with its object's rectangle on waking and withdraws it on destruction if the
 * rectangle still exists.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Graphic::awake() {
    RectTransform& rect = rectOf(gameObject());
    rect.attachPart(*this);
    rect_ = &rect;
}

void Graphic::onDestroy() {
    if (RectTransform* rect = rect_.get())
        rect->detachPart(*this);
}

}  // namespace engine::ui
