#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off widget: a click flips it (a toggle in a group that may not be switched off stays on),
// `graphic` (the check mark or the lit tab) shows while it is on, and `onValueChanged` reports
// each change. In a group, switching one on switches the others off.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    Weak<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; `notify` false changes it without telling the listeners.
    void setIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onEnable() override;
    void onDestroy() override;
    void onPointerClick(PointerEventData& data) override;

  private:
    friend class ToggleGroup;
    void showState();

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
};

}  // namespace engine::ui
