#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

// The CPU cost of drawing the court: gathering the frame (every run, windowed or not) and the
// whole render step of the GL window. Run it under xvfb-run (SDL's offscreen driver does not
// wait for the pixels when presenting, so it shows only the submitting); without a GL context
// the window cases are skipped. The game's singletons live for the whole
// process, so every case shares one engine with the court loaded once.
namespace {

constexpr const char* kCourtScene = "court";

struct CourtRun {
    engine::Engine engine;
    engine::Subsystem* window = nullptr;
    bool loaded = false;

    CourtRun() {
        setenv("LP_NUM_THREADS", "2", 0);
        engine::WindowOptions options;
        options.vsync = false;
        options.fitToDisplay = false;  // the 720 x 1280 reference, as on a phone
        if (auto backend = engine::createWindowBackend(engine, options))
            window = &engine.addSubsystem(std::move(backend));
        else
            engine.addSubsystem(engine::createNullBackend(engine));
        quarzo::ensurePersistentSingletons();
        quarzo::registerGameScenes();
        loaded = engine.scenes().loadNow(kCourtScene);
        // Two seconds, so the rack's balls come to rest against the glass.
        for (int i = 0; loaded && i < 120; ++i) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
        loaded = loaded && engine::Camera::main() != nullptr;
    }
};

// Made on first use and ended before main returns, while the engine's registries still exist.
std::unique_ptr<CourtRun>& courtHolder() {
    static std::unique_ptr<CourtRun> run;
    return run;
}

CourtRun& court() {
    auto& run = courtHolder();
    if (!run)
        run = std::make_unique<CourtRun>();
    return *run;
}

void BM_CourtRenderList(benchmark::State& state) {
    if (!court().loaded) {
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
// GL ("submit_ms") and present with vsync off. On llvmpipe presenting waits for the rasterising
// threads, so the total is the whole software-rendered frame.
void BM_CourtRenderStep(benchmark::State& state) {
    if (!court().window || !court().loaded) {
        state.SkipWithError("no GL context or no court (run under xvfb-run)");
        return;
    }
    double submitMs = 0;
    for (auto _ : state) {
        court().window->render();
        submitMs += engine::Renderer::lastFrame().cpuMilliseconds;
    }
    state.counters["submit_ms"] = submitMs / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = engine::Renderer::lastFrame().drawCalls;
}
BENCHMARK(BM_CourtRenderStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The floor under every frame: clearing and presenting the window with nothing in view.
void BM_EmptyWindowFrame(benchmark::State& state) {
    if (!court().window) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    std::vector<engine::MeshRenderer*> shown;
    for (engine::MeshRenderer* r : engine::MeshRenderer::all())
        if (r->visible) {
            r->visible = false;
            shown.push_back(r);
        }
    for (auto _ : state)
        court().window->render();
    for (engine::MeshRenderer* r : shown)
        r->visible = true;
}
BENCHMARK(BM_EmptyWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    courtHolder().reset();
    return 0;
}
