/*
 * Checks how ad simulation settings are chosen, by mode name or from JSON, and how bad input is
 * handled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/AdSimulation.h"

using engine::AdSimulation;

TEST(AdSimulationTest, NamedModes) {
    EXPECT_DOUBLE_EQ(AdSimulation::forMode("sim")->fillRate, 1.0);
    EXPECT_DOUBLE_EQ(AdSimulation::forMode("nofill")->fillRate, 0.0);
    const AdSimulation flaky = *AdSimulation::forMode("flaky");
    EXPECT_GT(flaky.networkErrorRate, 0.0);
    EXPECT_GT(flaky.showFailureRate, 0.0);
    // Mode names are case-sensitive, and an unknown one gives an empty result instead of a
    // default.
    EXPECT_FALSE(AdSimulation::forMode("Sim"));
}

TEST(AdSimulationTest, SettingsPickAModeAndOverrideItsNumbers) {
    EXPECT_EQ(AdSimulation::fromJson("nofill").mode, "nofill");
    // The minimum latency of 2 exceeds the maximum of 1, so the maximum is raised to 2.
    const auto custom = AdSimulation::fromJson(nlohmann::json::parse(
        R"({"mode":"flaky","fillRate":0.5,"minLatency":2,"maxLatency":1,"rewardedVideoSeconds":"x"})"));
    EXPECT_EQ(custom.mode, "flaky");
    EXPECT_DOUBLE_EQ(custom.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(custom.maxLatency, 2.0) << "the latency range never runs backwards";
    EXPECT_DOUBLE_EQ(custom.rewardedVideoSeconds, 5.0) << "a malformed value keeps the mode's";
    // A rate above 1 is clamped to 1.
    EXPECT_DOUBLE_EQ(AdSimulation::fromJson(nlohmann::json::parse(R"({"fillRate":7})")).fillRate,
                     1.0);
    // Unlike forMode, an unknown name here falls back to "sim".
    EXPECT_EQ(AdSimulation::fromJson("bogus").mode, "sim");
}
