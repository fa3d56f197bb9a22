#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// The loading scene: after 1 s it loads the game scene of the chosen play mode
// asynchronously and waits for the load.
class ZavLoadingController : public engine::Component {
  public:
    std::string typeName() const override { return "ZavLoadingController"; }
    void start() override;

    // "GameTime" for the time-limit mode, "GameStage" for the stage mode, else "GameEndless".
    static const char* sceneForPlayMode();
    // From 0 to 1 over the wait and the load, for the progress indicator.
    float progress() const;

  private:
    float progress_ = 0;
};

}  // namespace quarzo
