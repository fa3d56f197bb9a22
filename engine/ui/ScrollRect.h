#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A viewport onto a larger content rectangle (a direct child of the viewport) that the player
// drags horizontally and/or vertically. Released, the content glides on with inertia and springs
// back inside its bounds (elastic) or stops at them (clamped). The normalised position runs from
// 0 to 1 on each axis: 0 is the left / bottom end, 1 the right / top end. Other components on
// the same object receive the drag begin and end events too (a paged view snaps on drag end).
// The mouse wheel glides the content by `wheelStep` units a notch and stops at its ends; a view
// that scrolls only horizontally takes the vertical wheel for that axis.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Weak<RectTransform> content;
    Weak<RectTransform> viewport;  // the object's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float wheelStep = 120.0f;         // content units a wheel notch moves; 0 takes no wheel
    UIEvent<glm::vec2> onValueChanged;
    UIEvent<PointerEventData&> onBeginDragEvent;
    UIEvent<PointerEventData&> onEndDragEvent;

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);

    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    void stopMovement() {
        velocity_ = {0, 0};
        wheelLeft_ = {0, 0};
    }
    bool isDragging() const { return dragging_; }

    void update() override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void onScroll(PointerEventData& data) override;

  private:
    RectTransform* view() const;
    // Content and view bounds in the viewport's local units.
    void bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin,
                glm::vec2& viewSize) const;
    // How far the content lies outside the view if moved by `delta` (0 when inside).
    glm::vec2 overshoot(glm::vec2 delta) const;
    glm::vec2 pointerLocal(glm::vec2 screen) const;
    void moveContentTo(glm::vec2 anchored);
    // Moves the content by part of the wheel's travel still to go, never past its ends.
    void glideWheel(float dt);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    glm::vec2 lastNormalized_{-1.0f};
    glm::vec2 springVelocity_{0.0f};
    glm::vec2 wheelLeft_{0.0f};  // content travel the wheel asked for and not yet made
};

}  // namespace engine::ui
