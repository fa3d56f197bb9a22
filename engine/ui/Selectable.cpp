/*
 * Keeps hover, press and selection flags from pointer events and turns them into a tint and a
 * drawing scale. The handlers only set flags, except that press and release also call
 * applyVisuals() with no time passed, so they show at once. The rest is picked up by update(),
 * which advances the release spring as well.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ease.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Selectable::awake() {
    rectOf(gameObject());
    if (!targetGraphic)
        targetGraphic = gameObject().getComponent<Graphic>();
}

bool Selectable::isInteractable() const {
    return interactable_ && groupsAllowInteraction(gameObject());
}

void Selectable::onDisable() {
    // Updates stop while disabled, so the flags, the spring and the visuals are put to rest here;
    // otherwise the widget could come back shrunken or pressed.
    pressed_ = inside_ = false;
    scale_ = 1.0f;
    releaseTime_ = -1.0f;
    rectOf(gameObject()).setVisualScale(1.0f);
    if (Graphic* g = targetGraphic.get())
        g->setTint(isInteractable() ? colors.normal : colors.disabled);
}

void Selectable::update() {
    applyVisuals(engine().time().unscaledDeltaTime);
}

void Selectable::applyVisuals(float dt) {
    const bool interactable = isInteractable();
    if (Graphic* g = targetGraphic.get()) {
        glm::vec4 tint = colors.normal;
        if (!interactable)
            tint = colors.disabled;
        else if (isPressed())
            tint = colors.pressed;
        else if (inside_)
            tint = colors.highlighted;
        g->setTint(tint);
    }
    // Shrink at once while pressed; spring back with a small overshoot once released.
    if (interactable && isPressed()) {
        // Pressing again during the spring cancels it.
        scale_ = pressedScale;
        releaseTime_ = -1.0f;
    } else if (scale_ != 1.0f && releaseTime_ < 0.0f) {
        releaseFrom_ = scale_;
        releaseTime_ = 0.0f;
    }
    if (releaseTime_ >= 0.0f) {
        releaseTime_ += dt;
        const float t = releaseSeconds > 0 ? std::min(1.0f, releaseTime_ / releaseSeconds) : 1.0f;
        // The eased value passes 1 before it settles: from 0.95, an eased 1.1 gives 0.95 + 0.05 *
        // 1.1 = 1.005. The end is then set to exactly 1, which the start test above relies on.
        scale_ = releaseFrom_ + (1.0f - releaseFrom_) * evaluate(Ease::OutBack, t);
        if (t >= 1.0f) {
            scale_ = 1.0f;
            releaseTime_ = -1.0f;
        }
    }
    rectOf(gameObject()).setVisualScale(scale_);
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable())
        return;
    pressed_ = true;
    // isPressed() needs both flags, so a press that had no enter event before it still counts.
    inside_ = true;
    UISystem::of(engine()).events().setSelected(&gameObject());
    applyVisuals(0.0f);
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyVisuals(0.0f);
}

void Selectable::onPointerEnter(PointerEventData&) {
    inside_ = true;
}

void Selectable::onPointerExit(PointerEventData&) {
    inside_ = false;
}

void Selectable::onSelect(BaseEventData&) {
    selected_ = true;
}

void Selectable::onDeselect(BaseEventData&) {
    selected_ = false;
}

}  // namespace engine::ui
