#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Startup.h"
#include "demo/ShotBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/ui/UISystem.h"
#include "game/GameController.h"
#include "game/GameControllerTime.h"
#include "scenes/PersistentSingletons.h"

// One whole headless frame of a time-limit game in play, with everything a real run has: the
// app's start-up steps (physics, UI, silent audio, ads, configuration), the persistent
// singletons, the court, the HUD and overlays, the shot bot throwing (balls in flight, net
// cloth, contact callbacks, the moving hoop after 30 s), and the UI laid out every frame;
// optionally the UI draw list filled as a windowed run does. Reported against the 16.7 ms of a
// 60 Hz frame.

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

struct GameInPlay {
    explicit GameInPlay(bool drawUi) {
        engine::Log::setStderr(false);
        dir = fs::temp_directory_path() / ("quarzo-bench-game-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The game server is a loopback port nobody serves: no request leaves the machine.
        std::ofstream(dir / "settings.json") << R"({"homeUrl":"http://127.0.0.1:9/quarzo"})";
        engine::DataDirectory::set(dir.string());
        quarzo::AppOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        engine = std::make_unique<engine::Engine>();
        quarzo::runStartup(quarzo::startupSteps(), *engine, options);
        engine::ui::UISystem::of(*engine).setDrawing(drawUi);
        quarzo::ensurePersistentSingletons();
        engine->scenes().loadNow("GameTime");
        run(3.0);  // past the count-down
        engine::GameObject::create("ShotBot").addComponent<quarzo::ShotBot>().setSeed(7);
        // The clock never runs out: the game stays in play for as long as the benchmark runs.
        quarzo::GameControllerTime::instance->timeLeft = 1e9f;
        run(35.0);  // throws under way and the hoop moving
    }
    ~GameInPlay() {
        engine.reset();
        fs::remove_all(dir);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            frame();
    }
    void frame() {
        engine->manualClock()->advance(kFrame);
        engine->frame();
    }
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
};

void report(benchmark::State& state, GameInPlay& game) {
    quarzo::GameController* core = quarzo::GameController::instance;
    state.counters["objects"] = static_cast<double>(game.engine->objectCount());
    state.counters["shots"] = core ? core->shootCount : 0;
    // Seconds per frame as a percentage of the frame budget.
    state.counters["budget_pct"] =
        benchmark::Counter(kBudgetMs * 1e-3 / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_GameFrame(benchmark::State& state) {
    GameInPlay game(false);
    for (auto _ : state)
        game.frame();
    report(state, game);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GameFrameWithUIDrawList(benchmark::State& state) {
    GameInPlay game(true);
    for (auto _ : state)
        game.frame();
    report(state, game);
}
BENCHMARK(BM_GameFrameWithUIDrawList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
