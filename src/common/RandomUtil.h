#pragma once
#include <vector>

namespace quarzo {

// One weighted range of RandomUtil::rand.
struct RandConf {
    RandConf(int wt, float l, float u) : weight(wt), lower(l), upper(u) {}
    int weight;
    float lower;
    float upper;
};

class RandomUtil {
  public:
    // Picks a range by weight, then a value in it (both ends inclusive). Fails
    // (std::invalid_argument) when no entry has a positive weight.
    static float rand(const std::vector<RandConf>& confs);
    // Normally distributed (Box-Muller, sine branch).
    static float normalRand(float mean, float stdDev);
};

}  // namespace quarzo
