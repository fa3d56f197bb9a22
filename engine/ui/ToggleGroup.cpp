/*
 * Keeps a set of toggles exclusive by writing their state directly. Toggles join and leave through
 * setGroup and onDestroy and report in when switched on; the group then turns the others off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::registerToggle(Toggle& toggle) {
    for (const auto& t : toggles_)
        if (t.get() == &toggle)
            return;
    toggles_.emplace_back(&toggle);
}

// Expired references go in the same sweep, since nothing else prunes the list.
void ToggleGroup::unregisterToggle(Toggle& toggle) {
    toggles_.erase(
        std::remove_if(toggles_.begin(), toggles_.end(),
                       [&](const Weak<Toggle>& t) { return !t.get() || t.get() == &toggle; }),
        toggles_.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* toggle = t.get(); toggle && !toggle->isDestroyed())
            out.push_back(toggle);
    return out;
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    // toggles() returns a copy, so a listener that joins or leaves the group does not disturb this
    // loop. These off events precede the new toggle's own on event.
    for (Toggle* t : toggles())
        if (t != &toggle && t->isOn()) {
            t->isOn_ = false;
            t->showState();
            if (notify)
                t->onValueChanged.invoke(false);
        }
}

bool ToggleGroup::anyTogglesOn() const {
    return activeToggle() != nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    for (Toggle* t : toggles())
        if (t->isOn()) {
            // Written directly, because setIsOn refuses to switch off the last toggle when
            // allowSwitchOff is false.
            t->isOn_ = false;
            t->showState();
            if (notify)
                t->onValueChanged.invoke(false);
        }
}

}  // namespace engine::ui
