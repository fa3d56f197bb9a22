#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"
#include "scenes/PersistentSingletons.h"

// The CPU cost of drawing the court: gathering the frame (every run, windowed or not) and the
// whole render step of the GL backend. Run it under Xvfb or with SDL_VIDEODRIVER=offscreen;
// without a GL context the GL cases are skipped.
namespace {

constexpr const char* kCourtScene = "court";

// The court as the game loads it, settled for two seconds so the balls rest on the rack.
bool loadCourt(engine::Engine& engine) {
    quarzo::ensurePersistentSingletons();
    if (!engine.scenes().loadNow(kCourtScene))
        return false;
    for (int i = 0; i < 120; ++i) {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    return engine::Camera::main() != nullptr;
}

void BM_CourtRenderList(benchmark::State& state) {
    engine::Engine engine;
    engine.addSubsystem(engine::createNullBackend(engine));
    if (!loadCourt(engine)) {
        state.SkipWithError("no court scene with a camera");
        return;
    }
    engine::RenderList list;
    for (auto _ : state) {
        list.build(*engine::Camera::main());
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["items"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_CourtRenderList)->Unit(benchmark::kMicrosecond);

// The render step of the window as the main thread pays for it each frame: gather, submit to
// GL ("submit_ms") and present with vsync off (on llvmpipe presenting waits for the
// rasterising threads, so the total is the whole software-rendered frame).
void BM_CourtRenderStep(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    engine::Engine engine;
    engine::WindowOptions options;
    options.vsync = false;
    options.fitToDisplay = false;
    options.antialias = options.antialiasOnSoftware = state.range(0) != 0;
    auto window = engine::createWindowBackend(engine, options);
    if (!window) {
        state.SkipWithError("no GL context (run under xvfb-run or SDL_VIDEODRIVER=offscreen)");
        return;
    }
    engine::Subsystem& backend = engine.addSubsystem(std::move(window));
    if (!loadCourt(engine)) {
        state.SkipWithError("no court scene with a camera");
        return;
    }
    double submitMs = 0;
    for (auto _ : state) {
        backend.render();
        submitMs += engine::Renderer::lastFrame().cpuMilliseconds;
    }
    state.counters["submit_ms"] = submitMs / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = engine::Renderer::lastFrame().drawCalls;
}

BENCHMARK(BM_CourtRenderStep)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The floor under every frame: clearing and presenting an empty 720 x 1280 window.
void BM_EmptyWindowFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::WindowOptions options;
    options.vsync = false;
    options.fitToDisplay = false;
    options.antialias = options.antialiasOnSoftware = state.range(0) != 0;
    auto window = engine::createWindowBackend(engine, options);
    if (!window) {
        state.SkipWithError("no GL context (run under xvfb-run or SDL_VIDEODRIVER=offscreen)");
        return;
    }
    engine::Subsystem& backend = engine.addSubsystem(std::move(window));
    for (auto _ : state)
        backend.render();
}
BENCHMARK(BM_EmptyWindowFrame)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
