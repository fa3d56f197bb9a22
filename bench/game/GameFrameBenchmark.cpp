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
#include "support/HeadlessApp.h"

// One whole headless frame of a time-limit game in play, with everything a real run has: the
// app's start-up steps (physics, UI, silent audio, ads, configuration), the persistent
// singletons, the court, the HUD and overlays, the shot bot throwing (balls in flight, net
// cloth, contact callbacks, the moving hoop after 30 s), and the UI laid out every frame;
// optionally the UI draw list filled as a windowed run does. Reported against the 16.7 ms of a
// 60 Hz frame.

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

struct GameInPlay : quarzo::bench::HeadlessApp {
    explicit GameInPlay(bool drawUi) : HeadlessApp("game", "GameTime", drawUi) {
        run(3.0);  // past the count-down
        engine::GameObject::create("ShotBot").addComponent<quarzo::ShotBot>().setSeed(7);
        // The clock never runs out: the game stays in play for as long as the benchmark runs.
        quarzo::GameControllerTime::instance->timeLeft = 1e9f;
        run(35.0);  // throws under way and the hoop moving
    }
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
