#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How the simulated ad network behaves. No ads SDK exists on this platform, so the ad service
// decides every load and show itself from these numbers. Times are real seconds: the network
// does not slow down when the game's time scale does.
struct AdSimulation {
    std::string mode = "sim";
    double fillRate = 1.0;          // chance that a load that reached the network is filled
    double networkErrorRate = 0.0;  // chance that a load fails before the network answers
    double minLatency = 0.5;        // a load answers after a uniform time in [min, max]
    double maxLatency = 1.5;
    double showFailureRate = 0.0;       // chance that showing a loaded rewarded ad fails
    double rewardedVideoSeconds = 5.0;  // how long a rewarded video plays before it pays

    // The named modes: "sim" (always fills), "nofill" (never fills), "flaky" (slow, fails often,
    // sometimes cannot show). Empty for an unknown name.
    static std::optional<AdSimulation> forMode(std::string_view mode);
    // A mode name, or an object {"mode": name, and any field above by name to override it}.
    // Unknown modes and malformed values fall back to "sim" with a log line.
    static AdSimulation fromJson(const nlohmann::json& value);
};

}  // namespace engine
