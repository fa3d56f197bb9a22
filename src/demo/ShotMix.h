#pragma once
#include <cstdint>
#include <random>

#include "demo/ShotBot.h"

namespace quarzo {

// The bot's mix of shots over a game: after each outcome the next target is drawn from its own
// generator, a clean swish, a ring touch or a plain miss in the mode's shares (the endless game
// needs misses to end). The same seed gives the same mix, with or without the screens around.
class ShotMix {
  public:
    static constexpr double kMissShareTime = 0.10, kRingShareTime = 0.25;
    static constexpr double kMissShareEndless = 0.30, kRingShareEndless = 0.25;

    ShotMix(bool timeMode, std::uint32_t seed)
        : miss_(timeMode ? kMissShareTime : kMissShareEndless),
          ring_(timeMode ? kRingShareTime : kRingShareEndless),
          random_(seed) {}

    ShotTarget next() {
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        return r < miss_ ? ShotTarget::Miss
                         : (r < miss_ + ring_ ? ShotTarget::Ring : ShotTarget::Clean);
    }

  private:
    double miss_, ring_;
    std::mt19937 random_;
};

}  // namespace quarzo
