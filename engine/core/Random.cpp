/*
 * Draws random numbers from one generator that all the methods share, so a seed repeats a run only
 * if the draws also come in the same order.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937& Random::shared() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Random::seed(std::uint32_t seed) {
    shared().seed(seed);
}

float Random::range(float lower, float upper) {
    if (upper < lower)
        return lower;
    // nextafter makes the upper end reachable, as the callers expect both ends inclusive.
    std::uniform_real_distribution<float> d(lower, std::nextafter(upper, INFINITY));
    float v = d(shared());
    // The widened interval can yield a value just above `upper`; this brings it back.
    return v > upper ? upper : v;
}

int Random::rangeInt(int lower, int upperExclusive) {
    if (upperExclusive <= lower)
        return lower;
    // This distribution includes both ends, hence the minus 1: rangeInt(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(lower, upperExclusive - 1);
    return d(shared());
}

double Random::unit() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(shared());
}

}  // namespace engine
