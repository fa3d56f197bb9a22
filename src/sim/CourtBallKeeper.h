#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// Brings back a ball that left the court (over a wall or the glass, or through the floor) to
// the rack, so the six balls stay in play for the whole game. The shot itself already failed
// in a dead zone; this only keeps the ball.
class CourtBallKeeper : public engine::Component {
  public:
    std::string typeName() const override { return "CourtBallKeeper"; }
    void update() override;

    // True when a ball at `position` is off the court and no longer in flight above it.
    static bool isLost(const glm::vec3& position);
    int respawned() const { return respawned_; }

  private:
    int respawned_ = 0;
};

}  // namespace quarzo
