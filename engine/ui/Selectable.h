#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

// The base of the widgets a player presses: it tracks hover and press, takes the selection on a
// press, tints its target graphic by state, and shrinks while pressed, springing back on
// release. The shrink is a drawing scale (RectTransform::visualScale), so the object's own scale
// stays the game's. Its animations run on real time, so a paused game's panels still respond.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
  public:
    struct Colors {
        glm::vec4 normal{1.0f};
        glm::vec4 highlighted{1.0f};
        glm::vec4 pressed{0.82f, 0.82f, 0.82f, 1.0f};
        glm::vec4 disabled{0.62f, 0.62f, 0.68f, 0.45f};
    };

    // The graphic tinted by state (the object's own graphic when not set).
    Weak<Graphic> targetGraphic;
    Colors colors;
    float pressedScale = 0.95f;
    float releaseSeconds = 0.12f;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Interactable and not locked by a canvas group above it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_ && inside_; }
    bool isHovered() const { return inside_; }

    void awake() override;
    void onDisable() override;
    void update() override;

    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onPointerEnter(PointerEventData& data) override;
    void onPointerExit(PointerEventData& data) override;
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;

  protected:
    bool selected() const { return selected_; }

  private:
    void applyVisuals(float dt);

    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    bool selected_ = false;
    float scale_ = 1.0f;
    float releaseFrom_ = 1.0f;
    float releaseTime_ = -1.0f;  // seconds since release; < 0 when not springing back
};

}  // namespace engine::ui
