// Cost of the court's physics: one physics step with six balls in flight through the hoop and
// the net, with the rack asleep, and the headless bot's throws per second of real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "demo/ThrowsRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneList.h"
#include "sim/ZavBall.h"

namespace {

constexpr double kStep = 0.02;
constexpr double kBudgetMicros = 20000.0;  // the 50 Hz step

struct Court {
    Court() : world(engine::PhysicsWorld::install(engine)) {
        engine::Log::setStderr(false);
        engine::Random::seed(1);
        quarzo::registerGameScenes();
        engine.scenes().loadNow("court");
        balls = engine::GameObject::findGameObjectsWithTag("Basketball");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.manualClock()->advance(kStep);
            engine.frame();
        }
    }
    // All six from the hold points at once, with a clean throw's speed, spread over the hoop.
    void throwAll() {
        for (size_t i = 0; i < balls.size(); ++i) {
            const float x = -0.25f + 0.1f * static_cast<float>(i);
            balls[i]->transform().setPosition({x, 2.25f, -1.24f});
            auto* body = balls[i]->getComponent<engine::Rigidbody>();
            body->setVelocity(glm::vec3(-x * 0.5f, 9.36f, 3.34f));
            balls[i]->getComponent<quarzo::ZavBall>()->SetThrown();
        }
    }
    engine::Engine engine;
    engine::PhysicsWorld& world;
    std::vector<engine::GameObject*> balls;
};

void reportPerStep(benchmark::State& state, double micros, long long steps) {
    const double perStep = micros / static_cast<double>(steps);
    state.counters["us_per_step"] = perStep;
    state.counters["budget_fraction"] = perStep / kBudgetMicros;
}

// The physics world's step alone (the rigid bodies, the net cloth and the contact callbacks),
// over the 1.6 s from the release to the floor behind the hoop.
void BM_CourtStepSixBallsInFlight(benchmark::State& state) {
    Court court;
    court.frames(250);
    double micros = 0;
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        court.throwAll();
        court.frames(1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 80; ++i)
            court.world.fixedStep(static_cast<float>(kStep));
        micros +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        steps += 80;
        state.PauseTiming();
        court.frames(150);  // back to rest before the next round
        state.ResumeTiming();
    }
    reportPerStep(state, micros, steps);
}
BENCHMARK(BM_CourtStepSixBallsInFlight)->Unit(benchmark::kMicrosecond);

// The whole engine frame with one physics step while six balls fly.
void BM_CourtFrameSixBallsInFlight(benchmark::State& state) {
    Court court;
    court.frames(250);
    double micros = 0;
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        court.throwAll();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        court.frames(80);
        micros +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        steps += 80;
        state.PauseTiming();
        court.frames(150);
        state.ResumeTiming();
    }
    reportPerStep(state, micros, steps);
}
BENCHMARK(BM_CourtFrameSixBallsInFlight)->Unit(benchmark::kMicrosecond);

// The rack asleep against the glass: what a step costs between throws.
void BM_CourtStepRackAsleep(benchmark::State& state) {
    Court court;
    court.frames(400);
    double micros = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        court.world.fixedStep(static_cast<float>(kStep));
        micros +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
    }
    reportPerStep(state, micros, static_cast<long long>(state.iterations()));
}
BENCHMARK(BM_CourtStepRackAsleep)->Unit(benchmark::kMicrosecond);

// The headless bot throwing at the resting hoop: throws simulated per second of real time.
void BM_BotThrows(benchmark::State& state) {
    engine::Log::setStderr(false);
    const int throws = static_cast<int>(state.range(0));
    long long total = 0;
    for (auto _ : state) {
        engine::Engine engine(std::make_unique<engine::VirtualClock>());
        engine::PhysicsWorld::install(engine);
        std::ostringstream out;
        total += quarzo::runThrows(engine, throws, 1, out).throws;
    }
    state.counters["throws_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotThrows)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
