#pragma once
#include "engine/core/Subsystem.h"

namespace engine {

// The renderer of headless runs: the UI still fills the overlay every frame, so it is cleared
// here; nothing is drawn and no GL is touched.
class NullRenderBackend : public Subsystem {
  public:
    void beginFrame() override;
    void render() override;
};

}  // namespace engine
