// The settings file as the game's start-up reads it: GameSettings::load finds settings.json in
// the data directory, then the ad service is set up from its "ads.simulation" value
// (AdSimulation::fromJson). The input is the file's text. Whatever the file holds, the base URL
// in force is one checkHomeUrl accepts and the ad numbers stay in their ranges.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "config/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/AdSimulation.h"
#include "engine/platform/DataDirectory.h"

using namespace quarzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder dataDirectory;
    static const bool ready =
        (engine::Log::setStderr(false), engine::DataDirectory::set(dataDirectory.path()));
    fuzz::check(ready, "the data directory cannot be set");
    const std::string_view text = fuzz::bytes(data, size);
    dataDirectory.write(GameSettings::kFileName, text);

    std::string error;
    fuzz::check(GameSettings::load("", &error), "the file alone made loading fail", error);
    const GameSettings& settings = GameSettings::current();
    std::string why;
    const auto again = GameSettings::checkHomeUrl(settings.homeUrl, &why);
    fuzz::check(again && *again == settings.homeUrl, "the base URL in force is not a clean one",
                settings.homeUrl);

    const engine::AdSimulation ads = engine::AdSimulation::fromJson(settings.adSimulation);
    auto within = [](double value, double low, double high) {
        return value >= low && value <= high;
    };
    fuzz::check(within(ads.fillRate, 0, 1) && within(ads.networkErrorRate, 0, 1) &&
                    within(ads.showFailureRate, 0, 1),
                "an ad rate outside 0..1");
    fuzz::check(within(ads.minLatency, 0, 3600) && within(ads.maxLatency, ads.minLatency, 3600) &&
                    within(ads.rewardedVideoSeconds, 0, 3600),
                "an ad time outside its range");
    // The settings write back as they were read.
    fuzz::check(GameSettings::fromJson(settings.toJson(), "again").toJson() == settings.toJson(),
                "the settings do not survive a round trip");
    return 0;
}
