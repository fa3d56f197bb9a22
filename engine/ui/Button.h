#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A pressable widget that raises `onClick` when a press is released on it.
class Button : public Selectable, public PointerClickHandler {
  public:
    UIEvent<> onClick;

    void onPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
