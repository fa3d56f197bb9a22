#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's shared random generator. Seeded from the device at start-up; tests and the
// bot seed it for repeatable runs.
class Random {
  public:
    static std::mt19937& shared();
    static void seed(std::uint32_t seed);
    // Uniform in [lower, upper], both ends included.
    static float range(float lower, float upper);
    // Uniform integer in [lower, upper).
    static int rangeInt(int lower, int upperExclusive);
    // Uniform double in [0, 1).
    static double unit();
};

}  // namespace engine
