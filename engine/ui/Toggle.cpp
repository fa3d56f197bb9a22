#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get())
        old->unregisterToggle(*this);
    group_ = group;
    if (group) {
        group->registerToggle(*this);
        if (isOn_)
            group->notifyToggleOn(*this);
    }
}

void Toggle::setIsOn(bool on, bool notify) {
    if (isOn_ == on) {
        showState();
        return;
    }
    ToggleGroup* group = group_.get();
    // The last toggle on in a group that needs one stays on.
    if (!on && group && !group->allowSwitchOff) {
        bool another = false;
        for (Toggle* t : group->toggles())
            another = another || (t != this && t->isOn_);
        if (!another)
            return;
    }
    isOn_ = on;
    showState();
    if (on && group)
        group->notifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.invoke(on);
}

void Toggle::showState() {
    // Shown through its tint, so a graphic on the toggle's own object never deactivates it.
    if (Graphic* g = graphic.get())
        g->setTint({1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f});
}

void Toggle::onEnable() {
    showState();
}

void Toggle::onDestroy() {
    if (ToggleGroup* group = group_.get())
        group->unregisterToggle(*this);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        setIsOn(!isOn_);
}

}  // namespace engine::ui
