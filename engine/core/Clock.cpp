#include "engine/core/Clock.h"

#include <utility>

#include <cmath>

namespace engine {
namespace {
long long systemEpochMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

long long RealClock::epochMillis() {
    return systemEpochMillis();
}

long long ManualClock::epochMillis() {
    return startEpochMillis_ + static_cast<long long>(std::llround(seconds_ * 1000.0));
}

VirtualClock::VirtualClock(double frameSeconds)
    : frameSeconds_(frameSeconds), startEpochMillis_(systemEpochMillis()) {}

double VirtualClock::now() {
    // The next frame waits while `busy` says so: frames of zero time would let per-frame logic
    // (the autoplay bot's finger, counted frames) run on while the game's time stands.
    if (busy_ && frames_ >= 0) {
        bool busy = busy_();
        while (busy) {
            const auto wall = std::chrono::steady_clock::now();
            if (!holdingSince_)
                holdingSince_ = wall;
            if (std::chrono::duration<double>(wall - *holdingSince_).count() >= maxHoldSeconds_)
                break;  // past the bound time runs until the client is idle again
            busy = busy_();
        }
        if (!busy)
            holdingSince_.reset();
    }
    ++frames_;
    return static_cast<double>(frames_) * frameSeconds_;
}

void VirtualClock::holdWhile(std::function<bool()> busy, double maxHoldSeconds) {
    busy_ = std::move(busy);
    maxHoldSeconds_ = maxHoldSeconds;
    holdingSince_.reset();
}

long long VirtualClock::epochMillis() {
    double seconds = static_cast<double>(frames_ < 0 ? 0 : frames_) * frameSeconds_;
    return startEpochMillis_ + static_cast<long long>(std::llround(seconds * 1000.0));
}

}  // namespace engine
