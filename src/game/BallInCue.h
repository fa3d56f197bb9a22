#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// The "+3" (gold) or "+2" (white) that rises 60 units from the ring and fades over 0.6 s when a
// ball drops in; a clean swish also flashes a glow behind it. Put it on a full-screen UI object
// of the game's canvas.
class BallInCue : public engine::Component {
  public:
    static constexpr float kRise = 60;
    static constexpr float kSeconds = 0.6f;

    std::string typeName() const override { return "BallInCue"; }
    void onEnable() override;
    void onDisable() override;

    // Shows the cue for a ball-in worth `score`.
    void show(int score);
    int shown() const { return shown_; }

  private:
    glm::vec2 ringOnCanvas() const;

    int token_ = 0;
    int shown_ = 0;
};

}  // namespace quarzo
