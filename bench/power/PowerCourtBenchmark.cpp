#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Startup.h"
#include "engine/core/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/ui/UISystem.h"
#include "game/TrajectoryLine.h"
#include "scenes/PersistentSingletons.h"
#include "sim/Player.h"
#include "sim/ZavShooter.h"
#include "support/HeadlessApp.h"

// The power court in practice, headless, with everything a real run has (the app's start-up
// steps, the persistent singletons, the court, the HUD and meter): the figure shooting one
// ball after another at full power, so it is always aiming, firing or landing and the line is
// redrawn while it charges. Reported against the 16.7 ms of a 60 Hz frame: the whole frame,
// and the figure's and the line's own share of it.

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kHoldFrames = 22;  // about poseTime at 60 Hz

struct PowerCourtInPlay : quarzo::bench::HeadlessApp {
    PowerCourtInPlay() : HeadlessApp("power", "PowerCourt", false) {
        run(20.0);  // balls settled, shots under way
    }
    quarzo::ZavShooter& shooter() const { return *quarzo::ZavShooter::shooter; }
    quarzo::Player& player() const {
        return *shooter().player->getComponentInChildren<quarzo::Player>(true);
    }
    // The bot's finger, cut to the bone: press when the figure is ready, click after a hold.
    void shootAgain() {
        if (!quarzo::ZavShooter::shooter)
            return;  // it takes its place on the scene's first frame
        if (held >= 0 && ++held == kHoldFrames) {
            shooter().shootBtnClickEnd();
            held = -1;
        }
        if (held < 0 && shooter().currentBall && !player().isShoot()) {
            shooter().shootBtnClickStart();
            held = 0;
            ++shots;
        }
    }
    void frame() {
        shootAgain();
        engine->manualClock()->advance(kFrame);
        engine->frame();
    }
    int held = -1;
    int shots = 0;
};

void report(benchmark::State& state) {
    state.counters["budget_pct"] =
        benchmark::Counter(kBudgetMs * 1e-3 / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_PowerCourtFrame(benchmark::State& state) {
    PowerCourtInPlay court;
    for (auto _ : state)
        court.frame();
    report(state);
    state.counters["shots"] = court.shots;
    state.counters["objects"] = static_cast<double>(court.engine->objectCount());
}
BENCHMARK(BM_PowerCourtFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The figure's part of a frame: its Animation advancing through "aim" and "fire" (events and
// the fourteen bones' pose), looping the shot so it never idles.
void BM_FigureAnimation(benchmark::State& state) {
    PowerCourtInPlay court;
    engine::Animation& anim = *court.player().anim;
    court.engine->time().deltaTime = static_cast<float>(kFrame);
    for (auto _ : state) {
        if (!anim.isPlaying()) {
            anim.playQueued("aim");
            anim.playQueued("fire");
        }
        anim.update();
    }
    report(state);
}
BENCHMARK(BM_FigureAnimation)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The trajectory line's part while a shot charges: predicting the flight and moving the line.
void BM_TrajectoryWhileCharging(benchmark::State& state) {
    PowerCourtInPlay court;
    auto& line = *engine::GameObject::find("PowerShooter")->getComponent<quarzo::TrajectoryLine>();
    // Hold a charge: the figure mid-aim with a ball in the hand.
    while (!(court.player().isShoot() && court.player().currentBall))
        court.frame();
    for (auto _ : state)
        line.update();
    report(state);
}
BENCHMARK(BM_TrajectoryWhileCharging)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
