#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// The "+3" (gold) or "+2" (white) that rises 60 units from the ring when a ball drops in, on a
// dark pill that keeps it readable over the white backboard: held for 0.6 s, then faded out; a
// clean swish also flashes a glow behind it. Put it on a full-screen UI object of the game's
// canvas, and set `topClearance` to the HUD's depth so the cue never runs into it.
class BallInCue : public engine::Component {
  public:
    static constexpr float kRise = 60;
    static constexpr float kHoldSeconds = 0.6f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr glm::vec2 kSize{136, 88};

    // How far below the canvas's top edge the cue's top must stay.
    float topClearance = 0;

    struct Path {
        glm::vec2 from, to;  // the cue's centre
    };
    // From just below the ring up kRise; lowered as a whole when its top would pass `ceiling`
    // (canvas units from the centre, y up).
    static Path pathFrom(glm::vec2 ring, float ceiling);

    std::string typeName() const override { return "BallInCue"; }
    void onEnable() override;
    void onDisable() override;

    // Shows the cue for a ball-in worth `score`.
    void show(int score);
    int shown() const { return shown_; }

  private:
    glm::vec2 ringOnCanvas() const;
    float ceiling() const;

    int token_ = 0;
    int shown_ = 0;
};

}  // namespace quarzo
