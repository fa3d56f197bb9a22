#include <stdexcept>
#include <string>

#include "app/AppHooks.h"
#include "config/ConfigError.h"
#include "config/GameSettings.h"
#include "config/Global.h"
#include "config/ZavGameConfig.h"
#include "engine/core/Engine.h"
#include "engine/platform/Resources.h"

// Start-up steps of the configuration: the assets folder and the settings come first (audio,
// fonts and the network read them), the "Global" object once the audio subsystem exists. A
// configuration that cannot load, or a refused --server, stops start-up with its message.
namespace quarzo {

namespace {

constexpr int kSetupResources = 5;

const AppSetupRegistrar resourcesSetup(kSetupResources, "resources and settings",
                                       [](engine::Engine&, const AppOptions& options) {
                                           engine::Resources::setRoot(
                                               engine::Resources::chooseRoot(options.assetsDir));
                                           std::string error;
                                           if (!GameSettings::load(options.server, &error))
                                               throw std::runtime_error(error);
                                       });

const AppSetupRegistrar globalSetup(kSetupGame, "game configuration",
                                    [](engine::Engine&, const AppOptions&) {
                                        Global::ensure();
                                        if (!ZavGameConfig::instance)
                                            throw std::runtime_error(
                                                ConfigError::lastMessage().empty()
                                                    ? "the game configuration did not load"
                                                    : ConfigError::lastMessage());
                                    });

}  // namespace

}  // namespace quarzo
