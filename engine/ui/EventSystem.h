#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Component;
class GameObject;
class Input;
}  // namespace engine

namespace engine::ui {

class UISystem;

// Turns the primary pointer and the keyboard into widget events, once per frame after the UI
// was laid out: enter and exit as the pointer crosses objects, down on a press, up and click on
// the release (click only when the release lands on the object that took the press and no drag
// began), potential-drag, begin-drag, drag and end-drag once the pointer has moved past the drag
// threshold, scroll for the mouse wheel, select and deselect as presses move the selection, and
// update-selected every frame to the selected object. Each event goes to the top-most object under
// the pointer, or its nearest ancestor with a handler for it.
class EventSystem {
  public:
    explicit EventSystem(UISystem& ui) : ui_(ui) {}

    void process(Input& input);

    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object);

    // Whether the pointer is over a UI graphic that catches it.
    bool pointerOverUi() const { return hovered_.get() != nullptr; }
    // Whether the current (or just released) press began on the UI, so game input can ignore it.
    bool pressStartedOnUi() const { return pressOnUi_; }
    GameObject* hovered() const { return hovered_.get(); }
    const PointerEventData& pointer() const { return data_; }

    // Pointer travel, in reference units, before a press turns into a drag.
    float dragThresholdUnits = 10.0f;

    // The object from `from` upwards that has an enabled component implementing Handler.
    template <typename Handler>
    static GameObject* handlerTarget(GameObject* from);
    // Calls `call` on every enabled Handler component of `object`; returns whether any ran.
    template <typename Handler, typename Call>
    static bool execute(GameObject* object, const char* what, Call&& call);

  private:
    void updateHover(GameObject* over);
    void press(GameObject* over);
    void moveWhileHeld(float threshold);
    void release(GameObject* over);
    void scroll(GameObject* over, glm::vec2 wheel);

    UISystem& ui_;
    PointerEventData data_;
    Weak<GameObject> hovered_;
    std::vector<Weak<GameObject>> hoverChain_;
    Weak<GameObject> selected_;
    glm::vec2 lastPosition_{0.0f};
    bool pressOnUi_ = false;
    bool pressActive_ = false;
};

}  // namespace engine::ui

#include "engine/ui/EventSystem.inl"
