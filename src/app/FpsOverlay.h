#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace quarzo {

// --show-fps: a corner line over everything with the frame's work time, the frame rate and the
// scale the 3D scene is drawn at, renewed once a second of real time and written to the log.
class FpsOverlay : public engine::Component {
  public:
    std::string typeName() const override { return "FpsOverlay"; }
    void update() override;

    // The line for a second of `frames` frames whose work took `workMs` in all (`drawMs` of it
    // gathering and drawing, `presentMs` in the swap), at `scale`.
    static std::string line(int frames, double seconds, double workMs, double drawMs,
                            double presentMs, float scale);

    engine::ui::Text* text = nullptr;

  private:
    double seconds_ = 0;
    double workMs_ = 0;
    double presentMs_ = 0;
    double drawMs_ = 0;
    int frames_ = 0;
};

// Puts the overlay on a canvas of its own that survives scene loads.
void showFpsOverlay();

}  // namespace quarzo
