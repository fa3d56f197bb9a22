#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

// Where frame time comes from. The engine asks once per frame for the seconds since start.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock started; called once at the start of every frame.
    virtual double now() = 0;
    // Wall-clock milliseconds since the Unix epoch that correspond to now(); the game's local
    // date-time follows it, so a virtual clock also moves the game's "now".
    virtual long long epochMillis() = 0;
};

// The real clock of a windowed run.
class RealClock : public Clock {
  public:
    RealClock();
    double now() override;
    long long epochMillis() override;

  private:
    std::chrono::steady_clock::time_point start_;
};

// Tests advance it by hand; now() never moves on its own.
class ManualClock : public Clock {
  public:
    explicit ManualClock(long long startEpochMillis = 1767225600000LL /* 2026-01-01 UTC */)
        : startEpochMillis_(startEpochMillis) {}
    double now() override { return seconds_; }
    long long epochMillis() override;
    void advance(double seconds) { seconds_ += seconds; }
    void set(double seconds) { seconds_ = seconds; }

  private:
    double seconds_ = 0;
    long long startEpochMillis_;
};

// Headless runs: every frame is a fixed step of game time and the next frame starts at once.
// The epoch starts at the real time of start-up and then follows the virtual seconds.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0);
    double now() override;
    long long epochMillis() override;

    // Holds the next frame while `busy` says so (requests to a real server in flight), for at
    // most `maxHoldSeconds` of wall time at a stretch: now() asks `busy` again and again, so it
    // is where the caller moves its requests on (and may wait a moment for their sockets). A
    // reply then lands in the same frame at the same virtual time on a fast or a loaded machine,
    // and no frame runs while time stands. A server that never answers only delays the run by
    // the bound.
    void holdWhile(std::function<bool()> busy, double maxHoldSeconds);

  private:
    double frameSeconds_;
    long long frames_ = -1;
    long long startEpochMillis_;
    std::function<bool()> busy_;
    double maxHoldSeconds_ = 0;
    std::optional<std::chrono::steady_clock::time_point> holdingSince_;
};

}  // namespace engine
