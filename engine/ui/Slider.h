#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A value between a minimum and a maximum, set by pressing or dragging along the widget, shown
// by a fill rectangle that grows from the left and a handle that sits at the value. With whole
// numbers over 0..1 it serves as an on/off switch; `clickToggles` then lets a tap flip it.
class Slider : public Selectable,
               public DragHandler,
               public InitializePotentialDragHandler,
               public PointerClickHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool clickToggles = false;
    Weak<RectTransform> fillRect;    // its right anchor follows the value
    Weak<RectTransform> handleRect;  // its anchors sit at the value
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); `notify` false skips the listeners.
    void setValue(float value, bool notify = true);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void onPointerDown(PointerEventData& data) override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onPointerClick(PointerEventData& data) override;

  private:
    void setFromPointer(glm::vec2 position);
    void showValue();

    float value_ = 0;
    bool dragged_ = false;
};

}  // namespace engine::ui
