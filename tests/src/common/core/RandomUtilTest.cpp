/*
 * Tests weighted range picking and normal draws statistically. Each test that draws many values
 * seeds the engine's generator first, so its sequence repeats from run to run and the tolerances
 * do not fail at random.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/RandomUtil.h"
#include "engine/core/Random.h"

using quarzo::RandConf;
using quarzo::RandomUtil;

TEST(RandomUtilTest, ZeroWeightRangeIsNeverChosen) {
    engine::Random::seed(1);
    for (int i = 0; i < 500; ++i) {
        float v = RandomUtil::rand({RandConf(0, 0.0f, 1.0f), RandConf(5, 10.0f, 11.0f)});
        ASSERT_GE(v, 10.0f);
        ASSERT_LE(v, 11.0f);
    }
}

TEST(RandomUtilTest, WeightsSplitTheDraws) {
    // Weights 2 and 3: the first range takes about 40 % of the draws.
    engine::Random::seed(2);
    // Both ranges have zero width, so the value drawn tells which range was picked: 0 for weight
    // 2, 1 for weight 3. The expected share is 2 / (2 + 3) = 0.4.
    int first = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        first += RandomUtil::rand({RandConf(2, 0.0f, 0.0f), RandConf(3, 1.0f, 1.0f)}) == 0.0f;
    EXPECT_NEAR(first / double(n), 0.4, 0.02);
}

TEST(RandomUtilTest, SingleRangeStaysWithinItsEnds) {
    engine::Random::seed(3);
    for (int i = 0; i < 500; ++i) {
        float v = RandomUtil::rand({RandConf(1, -2.0f, -1.5f)});
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, -1.5f);
    }
    EXPECT_EQ(RandomUtil::rand({RandConf(1, 4.0f, 4.0f)}), 4.0f);
}

TEST(RandomUtilTest, NoPositiveWeightFails) {
    // An empty list and a list of zero weights fail alike, as neither leaves a range to pick.
    EXPECT_THROW(RandomUtil::rand({}), std::invalid_argument);
    EXPECT_THROW(RandomUtil::rand({RandConf(0, 1, 2), RandConf(0, 3, 4)}), std::invalid_argument);
}

TEST(RandomUtilTest, NormalRandHasTheAskedMeanAndSpread) {
    engine::Random::seed(4);
    const int n = 20000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        double v = RandomUtil::normalRand(5.0f, 2.0f);
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 5.0, 0.06);
    // The spread is the root of the mean square less the squared mean; for mean 5 and spread 2
    // that is the root of 29 - 25.
    EXPECT_NEAR(std::sqrt(sumSq / n - mean * mean), 2.0, 0.06);
}
