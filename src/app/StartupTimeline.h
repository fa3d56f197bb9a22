#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace quarzo {

// The start-up's timeline for --trace-startup: when each step ended and how long it took, in
// milliseconds from the app's start, then the first frame and the first frame of the menu.
class StartupTimeline {
  public:
    struct Mark {
        std::string what;
        double atMs;    // since begin()
        double tookMs;  // since the mark before
    };

    // Starts the clock; marks before it measure from the timeline's creation.
    void begin();
    void mark(const std::string& what);
    // Writes the marks to the log, one line each, and a closing line with the total.
    void log() const;

    const std::vector<Mark>& marks() const { return marks_; }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point origin_ = Clock::now();
    std::vector<Mark> marks_;
};

}  // namespace quarzo
