#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// The pause panel: the game stands still (time scale 0) while it is shown, whichever way it is
// hidden again.
class ZavPauseLayer : public engine::Component {
  public:
    std::string typeName() const override { return "ZavPauseLayer"; }
    void onEnable() override;
    void onDisable() override;

    void ContinueGame();
    void TouchQuit();
};

}  // namespace quarzo
