#include "app/App.h"

#include <exception>
#include <memory>

#include "app/AppHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DataDirectory.h"
#include "scenes/PersistentSingletons.h"

namespace quarzo {

namespace {

// A headless run without --frames stops here, so a stuck scene cannot run forever: ten
// minutes of game time.
constexpr long long kHeadlessFrameLimit = 36000;

}  // namespace

int runApp(const AppOptions& options) {
    const std::string dataDir =
        options.dataDir.empty() ? engine::DataDirectory::defaultFor("quarzo") : options.dataDir;
    if (!engine::DataDirectory::set(dataDir))
        return 1;
    engine::Log::openFile(engine::DataDirectory::file("quarzo.log"));
    engine::logf("Quarzo {} starting, data in {}{}", QUARZO_VERSION, dataDir,
                 options.headless ? " (headless)" : "");
    engine::AnalyticsSink::install(std::make_shared<engine::JsonLinesAnalyticsSink>(
        engine::DataDirectory::file("analytics.jsonl")));
    if (options.seed)
        engine::Random::seed(*options.seed);

    std::unique_ptr<engine::Clock> clock;
    // A screenshot run steps the virtual clock too, so frame N shows the same moment every time.
    if (options.headless || !options.screenshot.empty())
        clock = std::make_unique<engine::VirtualClock>();
    else
        clock = std::make_unique<engine::RealClock>();
    engine::Engine engine(std::move(clock));
    // A start-up step that cannot go on (a broken configuration file, a refused server URL)
    // throws; the run stops here with its message instead of playing in a broken state.
    try {
        AppHooks::runSetups(engine, options);
    } catch (const std::exception& e) {
        engine::logf("Quarzo cannot start: {}", e.what());
        engine::Log::closeFile();
        return 1;
    }

    if (auto code = AppHooks::runMode(engine, options)) {
        engine::Log::closeFile();
        return *code;
    }

    const std::string scene = options.scene.empty() ? kBootScene : options.scene;
    // A run that skips the boot scene still needs the persistent singletons first.
    ensurePersistentSingletons();
    if (!engine.scenes().loadNow(scene)) {
        engine::logf("Quarzo cannot start: no scene named \"{}\"", scene);
        return 2;
    }
    long long limit = options.frames;
    if (limit < 0 && options.headless)
        limit = kHeadlessFrameLimit;
    for (long long frame = 0; !engine.quitRequested() && (limit < 0 || frame < limit); ++frame)
        engine.frame();
    engine::logf("Quarzo stopping after {} frames ({:.2f} s of game time)",
                 engine.time().frameCount, engine.time().unscaledTime);
    engine::Log::closeFile();
    return engine.exitCode();
}

}  // namespace quarzo
