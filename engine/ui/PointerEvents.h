#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// What a pointer handler learns about the press it takes part in. Positions are window pixels.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    Weak<GameObject> pointerEnter;  // top-most object under the pointer
    Weak<GameObject> pointerPress;  // object that took the press (down handler)
    Weak<GameObject> pointerDrag;   // object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    glm::vec2 scrollDelta{0.0f};  // wheel notches of this frame (scroll events only)
};

// Handler interfaces. A component implements the ones it needs; the event system finds them on
// the top-most object under the pointer or, walking up, on its nearest ancestor that has one.
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& data) = 0;
};
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& data) = 0;
};
// The mouse wheel over the object, whether or not a press is held.
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(PointerEventData& data) = 0;
};
// Selection: the object last pressed that can be selected; it receives update-selected every
// frame while it stays selected (an input field reads the keyboard there).
struct BaseEventData {
    Weak<GameObject> selected;
};
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void onSelect(BaseEventData& data) = 0;
};
class DeselectHandler {
  public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect(BaseEventData& data) = 0;
};
class UpdateSelectedHandler {
  public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void onUpdateSelected(BaseEventData& data) = 0;
};

}  // namespace engine::ui
