/*
 * Builds the simulation's settings from a mode name or a JSON object. The mode supplies a full set
 * of values first, and single fields then override it, each clamped to its range, so a bad number
 * costs only that field.
 */
#include "engine/platform/AdSimulation.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::optional<AdSimulation> AdSimulation::forMode(std::string_view mode) {
    // The member defaults are the "sim" mode; the other modes change only what differs.
    AdSimulation s;
    if (mode == "sim")
        return s;
    if (mode == "nofill") {
        s.mode = "nofill";
        s.fillRate = 0.0;
        return s;
    }
    if (mode == "flaky") {
        s.mode = "flaky";
        s.fillRate = 0.7;
        s.networkErrorRate = 0.3;
        s.minLatency = 0.5;
        s.maxLatency = 4.0;
        s.showFailureRate = 0.25;
        return s;
    }
    return std::nullopt;
}

namespace {

// A missing key keeps the mode's value, and a number out of range moves to the nearest bound: a
// fillRate of 1.5 becomes 1.0.
void overrideNumber(const nlohmann::json& object, const char* key, double& field, double lower,
                    double upper) {
    auto it = object.find(key);
    if (it == object.end())
        return;
    if (!it->is_number()) {
        logf("AdSimulation: \"{}\" is not a number, kept {}", key, field);
        return;
    }
    field = std::clamp(it->get<double>(), lower, upper);
}

}  // namespace

AdSimulation AdSimulation::fromJson(const nlohmann::json& value) {
    // Stays "sim" without a log line when the value is neither text nor an object with a text
    // mode.
    std::string mode = "sim";
    if (value.is_string())
        mode = value.get<std::string>();
    else if (value.is_object() && value.contains("mode") && value["mode"].is_string())
        mode = value["mode"].get<std::string>();
    std::optional<AdSimulation> base = forMode(mode);
    if (!base) {
        logf("AdSimulation: unknown mode \"{}\", using \"sim\"", mode);
        base = AdSimulation{};
    }
    if (value.is_object()) {
        constexpr double kHour = 3600.0;
        overrideNumber(value, "fillRate", base->fillRate, 0.0, 1.0);
        overrideNumber(value, "networkErrorRate", base->networkErrorRate, 0.0, 1.0);
        overrideNumber(value, "minLatency", base->minLatency, 0.0, kHour);
        overrideNumber(value, "maxLatency", base->maxLatency, 0.0, kHour);
        overrideNumber(value, "showFailureRate", base->showFailureRate, 0.0, 1.0);
        overrideNumber(value, "rewardedVideoSeconds", base->rewardedVideoSeconds, 0.0, kHour);
        // Keeps the range in order after separate overrides: "flaky" with minLatency 6 would leave
        // the maximum at 4, so it is raised to 6.
        base->maxLatency = std::max(base->maxLatency, base->minLatency);
    }
    return *base;
}

}  // namespace engine
