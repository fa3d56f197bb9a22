/*
 * Records when each start-up step ended, in milliseconds on a steady clock, and derives its
 * duration from the mark before it.
 */
#include "app/StartupTimeline.h"

#include "engine/core/Log.h"

namespace quarzo {

void StartupTimeline::begin() {
    origin_ = Clock::now();
    marks_.clear();
}

void StartupTimeline::mark(const std::string& what) {
    const double at = std::chrono::duration<double, std::milli>(Clock::now() - origin_).count();
    // The first mark measures from the origin: marks at 12 and 30 ms took 12 and 18.
    const double before = marks_.empty() ? 0.0 : marks_.back().atMs;
    marks_.push_back({what, at, at - before});
}

void StartupTimeline::log() const {
    for (const Mark& m : marks_)
        engine::logf("Startup: {:<28} {:7.1f} ms  (at {:7.1f} ms)", m.what, m.tookMs, m.atMs);
    if (!marks_.empty())
        engine::logf("Startup: {} steps, {:.1f} ms in all", marks_.size(), marks_.back().atMs);
}

}  // namespace quarzo
