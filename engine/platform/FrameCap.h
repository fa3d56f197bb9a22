#pragma once
#include <chrono>

#include "engine/core/Subsystem.h"

namespace engine {

// When the next frame may start, for a steady rate: each frame starts one period after the one
// before it was due, so a slightly long frame is made up by a shorter wait after the next one;
// a frame that ends more than a period late starts a new schedule from now instead of racing
// through frames to catch up.
class FrameSchedule {
  public:
    explicit FrameSchedule(double framesPerSecond);
    // At the end of a frame at `now` (seconds on a steady clock): the seconds to wait before the
    // next frame starts.
    double waitAt(double now);
    double period() const { return period_; }

  private:
    double period_;
    double due_ = -1.0;  // when the frame that just ran was due to start
};

// Holds a run to a frame rate by sleeping out the rest of each frame at its end. Without it a
// window on a renderer without vsync (software GL, many virtual machines) renders as fast as the
// CPU allows. Native runs only: a browser paces frames itself.
class FrameCap : public Subsystem {
  public:
    explicit FrameCap(double framesPerSecond);
    void endFrame() override;
    double framesPerSecond() const { return 1.0 / schedule_.period(); }

  private:
    FrameSchedule schedule_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
