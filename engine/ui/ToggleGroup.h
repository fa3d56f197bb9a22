#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`): the page dots of a
// paged view, the period tabs of a leaderboard.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    // Called by a toggle that was switched on: the others go off.
    void notifyToggleOn(Toggle& toggle, bool notify = true);
    bool anyTogglesOn() const;
    Toggle* activeToggle() const;
    std::vector<Toggle*> toggles() const;
    void setAllTogglesOff(bool notify = true);

  private:
    std::vector<Weak<Toggle>> toggles_;
};

}  // namespace engine::ui
