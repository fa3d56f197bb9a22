/*
 * Draws random floats from engine::Random, either from weighted ranges or from a normal
 * distribution.
 */
#include "common/RandomUtil.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"

namespace quarzo {

float RandomUtil::rand(const std::vector<RandConf>& confs) {
    long long total = 0;
    for (const RandConf& c : confs)
        total += c.weight;
    const long long r =
        total > 0 ? static_cast<long long>(engine::Random::rangeInt(0, static_cast<int>(total)))
                  : 0;
    long long sum = 0;
    // With weights 1 and 3, r = 0 stops at the first entry (sum 1) and r = 1 to 3 at the second
    // (sum 4). An entry of weight 0 leaves the sum unchanged and is passed over.
    for (const RandConf& c : confs) {
        sum += c.weight;
        if (sum > r)
            return engine::Random::range(c.lower, c.upper);
    }
    throw std::invalid_argument("RandomUtil.rand needs an entry with a positive weight");
}

float RandomUtil::normalRand(float mean, float stdDev) {
    const double u1 = engine::Random::unit();
    const double u2 = engine::Random::unit();
    const double pi = 3.14159265358979323846;
    // Using 1.0 - u1 keeps the logarithm finite when u1 is 0.
    const double z = std::sqrt(-2.0 * std::log(1.0 - u1)) * std::sin(2.0 * pi * (1.0 - u2));
    return static_cast<float>(z * stdDev + mean);
}

}  // namespace quarzo
