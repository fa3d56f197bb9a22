#include "app/Startup.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/WindowSetup.h"
#include "audio/Global.h"
#include "config/ConfigError.h"
#include "config/GameSettings.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdService.h"
#include "engine/platform/FrameCap.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Resources.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/UISystem.h"
#include "scenes/SceneList.h"

namespace quarzo {

namespace {

using engine::Engine;

// The assets folder: everything after it loads from there. --assets, else $QUARZO_ASSETS, else
// the folder installed beside the executable (Resources::chooseRoot).
void setUpResources(Engine&, const AppOptions& options) {
    engine::Resources::setRoot(engine::Resources::chooseRoot(options.assetsDir));
}

// The settings file (server URL, ads) with --server over it; a refused URL stops start-up.
void setUpSettings(Engine&, const AppOptions& options) {
    std::string error;
    if (!GameSettings::load(options.server, &error))
        throw std::runtime_error(error);
}

// Every run has a physics world before any scene is built: colliders join it when enabled. A
// headless run draws nothing, so its steps leave the net's cloth alone (the balls move the same).
void setUpPhysics(Engine& engine, const AppOptions& options) {
    engine::PhysicsWorld::install(engine).setClothSimulation(!options.headless);
}

// The HTTP client is a subsystem of the engine; installing it here keeps a first request from
// a subsystem's own callback (a UI event) from adding a subsystem mid-iteration.
void setUpNetwork(Engine& engine, const AppOptions&) {
    engine::HttpClient::of(engine);
}

// Headless runs (tests, the bot, benchmarks) never open a sound card: they get the silent
// device, which still keeps time, so clips end and loops go on as they would with sound.
void setUpAudio(Engine& engine, const AppOptions& options) {
    std::unique_ptr<engine::AudioDevice> device;
    if (options.headless)
        device = std::make_unique<engine::NullAudioDevice>();
    else
        device = engine::audio::openOutputDevice();
    engine.addSubsystem<engine::AudioSubsystem>(std::move(device));
}

// The UI lays out and takes events in every run; only a run with a window draws it.
void setUpUi(Engine& engine, const AppOptions& options) {
    engine::ui::install(engine).setDrawing(!options.headless);
}

// The ad service with the simulated network that the settings describe, seeded from the
// command line so that a seeded run fills and fails its ads the same way every time.
void setUpAds(Engine& engine, const AppOptions& options) {
    engine.addSubsystem<engine::AdService>(
        engine, engine::AdSimulation::fromJson(GameSettings::current().adSimulation),
        options.seed.value_or(1));
}

// The "Global" object: the configuration files, the sound effects and the music. A
// configuration that cannot load stops start-up with its message.
void setUpGameConfiguration(Engine&, const AppOptions&) {
    Global::ensure();
    if (!ZavGameConfig::instance)
        throw std::runtime_error(ConfigError::lastMessage().empty()
                                     ? "the game configuration did not load"
                                     : ConfigError::lastMessage());
}

// The frame rate: a window at its display's refresh (60 when the display does not say), unless
// --fps says otherwise; a headless run as fast as it goes unless --fps asks for a rate. A
// screenshot run follows its virtual clock and needs no real-time pacing.
void setUpFrameRate(Engine& engine, const AppOptions& options) {
    constexpr int kFallbackRefresh = 60;
    int fps = 0;
    if (options.fps)
        fps = *options.fps;
    else if (!options.headless && options.screenshot.empty())
        fps = engine::displayRefreshRate() > 0 ? engine::displayRefreshRate() : kFallbackRefresh;
    if (fps <= 0)
        return;
    engine.addSubsystem<engine::FrameCap>(fps);
    engine::logf("Quarzo: frames capped at {} a second", fps);
}

void setUpScenes(Engine&, const AppOptions&) {
    registerGameScenes();
}

}  // namespace

const std::vector<StartupStep>& startupSteps() {
    // The window comes first among the engine's parts: it fixes the screen size that the camera
    // and the UI lay out against. The order of the subsystems is also the order the engine
    // ticks them in each frame, so it stays as it was measured (the network before the audio).
    // The persistent singletons (store, sync, ads, dialogs) are not a step: the boot scene
    // brings them to life behind its splash, and a run mode that skips it makes them itself.
    static const std::vector<StartupStep> steps{
        {"resources", {}, setUpResources},
        {"settings", {"resources"}, setUpSettings},
        {"window", {}, installWindow},
        {"physics", {}, setUpPhysics},
        {"network", {}, setUpNetwork},
        {"audio", {"resources"}, setUpAudio},
        {"ui", {"window", "resources"}, setUpUi},
        {"ads", {"settings"}, setUpAds},
        {"game configuration", {"resources", "settings", "audio"}, setUpGameConfiguration},
        {"scenes", {"physics", "ui", "ads", "game configuration"}, setUpScenes},
        // Last among the subsystems: it sleeps out the frame after every other part has ended it.
        {"frame rate", {"window"}, setUpFrameRate},
    };
    return steps;
}

void runStartup(const std::vector<StartupStep>& steps, Engine& engine, const AppOptions& options,
                StartupTimeline* timeline) {
    std::vector<std::string> done;
    for (const StartupStep& step : steps) {
        for (const std::string& need : step.needs)
            if (std::find(done.begin(), done.end(), need) == done.end())
                throw std::logic_error("start-up step \"" + step.name + "\" needs \"" + need +
                                       "\", which has not been set up before it");
        step.run(engine, options);
        done.push_back(step.name);
        if (timeline)
            timeline->mark(step.name);
    }
}

}  // namespace quarzo
