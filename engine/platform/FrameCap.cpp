#include "engine/platform/FrameCap.h"

#include <thread>

namespace engine {

FrameSchedule::FrameSchedule(double framesPerSecond) : period_(1.0 / framesPerSecond) {}

double FrameSchedule::waitAt(double now) {
    if (due_ < 0) {
        due_ = now;
        return 0.0;
    }
    const double next = due_ + period_;
    due_ = now - next > period_ ? now : next;
    return due_ > now ? due_ - now : 0.0;
}

FrameCap::FrameCap(double framesPerSecond) : schedule_(framesPerSecond) {}

void FrameCap::endFrame() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double wait = schedule_.waitAt(now);
    // Sleeping blocks only this frame's end: the next frame starts when it is due.
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
