#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace quarzo {

// Start-up steps and run modes that the game's subsystems contribute from their own files, so
// the app runner does not need to know each of them.
class AppHooks {
  public:
    // Installs something on a fresh engine (a physics world, the UI event system, a window).
    // Lower order runs first.
    using Setup = std::function<void(engine::Engine&, const AppOptions&)>;
    // Takes over the run when its options are present; returns the exit code, or nothing
    // when the options are not its business.
    using RunMode = std::function<std::optional<int>(engine::Engine&, const AppOptions&)>;

    static void addSetup(int order, std::string name, Setup setup);
    static void addRunMode(std::string name, RunMode mode);

    static void runSetups(engine::Engine& engine, const AppOptions& options);
    static std::optional<int> runMode(engine::Engine& engine, const AppOptions& options);
};

struct AppSetupRegistrar {
    AppSetupRegistrar(int order, std::string name, AppHooks::Setup setup) {
        AppHooks::addSetup(order, std::move(name), std::move(setup));
    }
};

struct AppRunModeRegistrar {
    AppRunModeRegistrar(std::string name, AppHooks::RunMode mode) {
        AppHooks::addRunMode(std::move(name), std::move(mode));
    }
};

// Setup orders in use: the window first (it fixes the screen size), then the rest.
inline constexpr int kSetupWindow = 10;
inline constexpr int kSetupPhysics = 20;
inline constexpr int kSetupNetwork = 30;
inline constexpr int kSetupAudio = 40;
inline constexpr int kSetupUi = 50;
inline constexpr int kSetupGame = 90;

}  // namespace quarzo
