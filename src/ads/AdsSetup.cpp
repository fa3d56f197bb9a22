#include "app/AppHooks.h"
#include "config/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/platform/AdService.h"

// The ad service with the simulated network that the settings file describes, seeded from the
// command line so that a seeded run fills and fails its ads the same way every time.
namespace quarzo {
namespace {

constexpr int kSetupAds = kSetupGame - 5;

const AppSetupRegistrar adsSetup(
    kSetupAds, "ad service", [](engine::Engine& engine, const AppOptions& options) {
        engine.addSubsystem<engine::AdService>(
            engine, engine::AdSimulation::fromJson(GameSettings::current().adSimulation),
            options.seed.value_or(1));
    });

}  // namespace
}  // namespace quarzo
